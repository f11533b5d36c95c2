// Editor tests: a main window on the headless backend, in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lexquill/lexquill.h"
#include "tests/TestFiles.h"
#include "ui/Bar.h"
#include "ui/headless/HeadlessBackend.h"

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        lexquill::SetWritePause(0);  // the program's one-second pause after a save
        window = std::make_unique<lexquill>();
    }
    void TearDown() override { window.reset(); }

    ui::HeadlessBackend& backend() { return session.backend; }
    lexquill& w() { return *window; }
    // Opens path through File > Open (the selector answered with path).
    void Open(const std::string& path) {
        backend().Choose(path);
        w().OpenLanguageFile();
    }
    // The data rows the filter left shown.
    std::vector<int> Visible() {
        std::vector<int> rows;
        for (int r = 0; r < w().grid.GetCount(); r++)
            if (!w().grid.IsHiddenRow(r))
                rows.push_back(r);
        return rows;
    }

    // Whether the grid's context menu offers Insert, Append and Delete.
    bool GridMenuHasRowCommands() {
        ui::Bar bar = ui::Bar::Build([this](ui::Bar& b) { w().grid.ContextMenu(b); });
        std::string texts;
        for (const ui::MenuEntry& e : bar.GetEntries())
            texts += e.text + "|";
        return texts.find("Insert|Append|Delete|") != std::string::npos;
    }
    // Whether a click on cell (r, c) opens its editor; the grid takes input for it.
    bool ClickEdits(int r, int c) {
        ui::GridCtrl& grid = w().grid;
        grid.Enable();
        ui::Rect cell = grid.GetCellRect(r, c);
        grid.LeftDown(cell.x + cell.cx / 2, cell.y + cell.cy / 2, 0);
        bool edits = grid.IsEdit();
        grid.EndEdit(false);
        return edits;
    }

    ui::HeadlessSession session;
    TempDir dir;
    std::unique_ptr<lexquill> window;
};
