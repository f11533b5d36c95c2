// Editor tests of the file commands: no pause after writing, helpers to set
// and read the grid's rows and the last message shown.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "base/Path.h"
#include "base/SaveFile.h"
#include "tests/editor/EditorFixture.h"

using Rows = std::vector<std::pair<std::string, std::string>>;

class FileCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        lexquill::SetWritePause(0);
        // The commands need only the grid's two columns.
        if (grid().GetColumnCount() == 0) {
            grid().AddColumn("English");
            grid().AddColumn("Translation");
        }
    }
    void TearDown() override {
        base::ClearWriteFaultForTesting();
        EditorTest::TearDown();
    }

    ui::GridCtrl& grid() { return w().grid; }

    Rows GridRows() {
        Rows rows;
        for (int r = 0; r < grid().GetCount(); r++)
            rows.emplace_back(grid().Get(r, 0), grid().Get(r, 1));
        return rows;
    }
    // Replaces the rows as a load would: enabled, not modified.
    void SetRows(const Rows& rows) {
        grid().Clear();
        for (int r = 0; r < (int)rows.size(); r++) {
            grid().Set(r, 0, rows[r].first);
            grid().Set(r, 1, rows[r].second);
        }
        grid().Enable(true);
        grid().ClearModify();
    }
    // Writes a language file holding these texts (written as they stand) and opens it.
    std::string OpenText(const std::string& name, const std::string& bytes) {
        std::string path = dir.Write(name, bytes);
        Open(path);
        return path;
    }

    std::string LastMessage() { return backend().messages.empty() ? "" : backend().messages.back().text; }
    size_t MessageCount() { return backend().messages.size(); }
    std::string ExeFolder() { return base::UnixPath(base::GetFileDirectory(base::GetExeFilePath())); }
};

// A start grid: 30 rows whose cells were never set.
inline Rows StartRows() { return Rows(30); }
