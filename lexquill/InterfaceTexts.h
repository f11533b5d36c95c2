// The program's own interface texts (those it looks up through t_).
#pragma once

// Registers them with the translation lookup. They are registered at start-up
// already; calling this also makes sure the linker keeps the list.
void RegisterEditorInterfaceTexts();
