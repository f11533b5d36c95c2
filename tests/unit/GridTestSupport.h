// The editor's entry grid, set up as the main window sets it up, inside a
// window on the headless backend.
#pragma once
#include <string>
#include <vector>

#include "lexquill/EntryGrid.h"
#include "tests/TestCanvas.h"
#include "ui/GridCtrl.h"
#include "ui/TopWindow.h"
#include "ui/headless/HeadlessBackend.h"

struct GridWindow {
    ui::HeadlessSession session;
    ui::TopWindow window;
    ui::EditField masterEdit, translationEdit;
    ui::GridCtrl grid;

    explicit GridWindow(bool advanced = true) {
        // The grid keeps 5 pixels to each side, 25 to the top and 30 to the
        // bottom: a view of 600 x 316, the header and 11.5 rows.
        window.SetRect(0, 0, 610, 25 + 26 + 10 * 26 + 30 + 30);
        window.AddChild(&grid);
        SetupEntryGrid(grid, masterEdit, translationEdit, 300, advanced);
        grid.Layout();
    }
    ui::HeadlessBackend& backend() { return session.backend; }
    // Fills rows with "m<i>" / "t<i>" texts, then clears the modified mark.
    void Fill(int n) {
        for (int i = 0; i < n; ++i) {
            grid.Set(i, 0, "m" + std::to_string(i));
            grid.Set(i, 1, "t" + std::to_string(i));
        }
        grid.ClearModify();
    }
    std::string Column(int c) const {
        std::string out;
        for (int r = 0; r < grid.GetCount(); ++r)
            out += (r ? "," : "") + grid.Get(r, c);
        return out;
    }
    // Right-clicks cell (r, c) and chooses item ("": nothing) from the grid's context menu.
    void ChooseFromMenu(int r, int c, const std::string& item) {
        backend().ChooseMenu(item);
        ui::Point p = CellCentre(r, c);
        grid.RightDown(p.x, p.y);
    }
    int Width(int c) const { return grid.GetCellRect(0, c).cx; }
    // The column of the cell the grid paints its focus rectangle around (-1: none).
    int PaintedCursorColumn() {
        TestCanvas canvas;
        grid.Paint(canvas);
        for (const ui::Rect& focus : canvas.focusRects)
            for (int c = 0; c < grid.GetColumnCount(); ++c)
                if (focus.x == grid.GetCellRect(grid.GetCurrentRow(), c).x)
                    return c;
        return -1;
    }
    // The column whose editor shows (-1: none).
    int ShownEditor() const { return masterEdit.IsShown() ? 0 : translationEdit.IsShown() ? 1 : -1; }
    // Centre of a data cell on the grid's surface.
    ui::Point CellCentre(int r, int c) const {
        ui::Rect rc = grid.GetCellRect(r, c);
        return {rc.x + rc.cx / 2, rc.y + rc.cy / 2};
    }
};
