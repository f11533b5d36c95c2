// The entry grid's set-up, shared by the main window and the grid tests, so
// that the tests test the grid the program builds.
#pragma once
#include "ui/GridCtrl.h"
#include "ui/Widgets.h"

// The two columns ("English" with the master colours, "Translation"), each
// columnWidth wide with its in-cell editor; the grid's place in its window
// (25 pixels below the top, 30 above the bottom, 5 from each side); both
// scroll bars; and every option, the row commands Insert, Append and Delete
// only when advanced. One-click editing starts off.
void SetupEntryGrid(ui::GridCtrl& grid, ui::EditField& masterEdit, ui::EditField& translationEdit, int columnWidth,
                    bool advanced);
