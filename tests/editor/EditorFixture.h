// Editor tests: a main window on the headless backend, in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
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
    // Puts rows of master text and translation into the grid as a loaded
    // language file would.
    void LoadRows(const std::vector<std::pair<std::string, std::string>>& rows) {
        w().grid.Clear();
        for (int r = 0; r < (int)rows.size(); r++) {
            w().grid.Set(r, 0, rows[r].first);
            w().grid.Set(r, 1, rows[r].second);
        }
        w().grid.ClearModify();
        w().grid.Enable(true);
        w().fileLoaded = true;
    }
    // Runs the window's loop and does `what` inside it; true when the window
    // ended its loop to close (code 9999).
    bool Closes(const std::function<void()>& what) {
        bool broken = false;
        backend().OnModal([&](ui::TopWindow& window) {
            what();
            broken = window.IsLoopBroken();
            if (!broken)
                window.Break(-5);
        });
        int code = w().Run();
        return broken && code == 9999;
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
