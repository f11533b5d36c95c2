// The GUI main function: runs one main window until it is closed.
#pragma once

void GuiMain();
