// The file commands' work on the rows, run on a grid model without any window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lexquill/RowCommands.h"
#include "ui/GridModel.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Fills column 0 with the masters and column 1 with the translations; when modified is false the
// mark is cleared after filling, so a case starts as an unmodified grid only when it asks to.
ui::GridModel Model(const Rows& rows, bool modified) {
    ui::GridModel model;
    model.SetColumnCount(2);
    for (int r = 0; r < (int)rows.size(); r++) {
        model.Set(r, 0, rows[r].first);
        model.Set(r, 1, rows[r].second);
    }
    if (!modified)
        model.ClearModify();
    return model;
}

// Reads every row back as a pair, so that a whole grid compares with an expected Rows in one
// check.
Rows RowsOf(const ui::GridModel& model) {
    Rows rows;
    for (int r = 0; r < model.GetCount(); r++)
        rows.emplace_back(model.Get(r, 0), model.Get(r, 1));
    return rows;
}

}  // namespace

TEST(RowCommandsTest, OpenAndCreateTakeTheFilesRows) {
    // Each entry gives two cells: blanks at either end come back as '~', the entry with an empty
    // master gives no cells at all, and "Solo" without a translation gives an empty one.
    const std::string file = "LANGUAGE \"x\";\n"
                             "\"One\",\n\t\"Eins\";\n\n"
                             "\" lead\",\n\t\"trail \";\n\n"
                             "\"\",\n\t\"empty master\";\n\n"
                             "\"Solo\"\n\n";
    struct Case {
        bool withTranslations;
        std::vector<std::string> cells;
    } cases[] = {
        {true, {"One", "Eins", "~lead", "trail~", "Solo", ""}},
        {false, {"One", "", "~lead", "", "Solo", ""}},
    };
    for (const Case& c : cases) {
        std::string text = file;
        EXPECT_EQ(TakeLanguageRows(std::move(text), c.withTranslations), c.cells);
        // The text is moved in; a capacity equal to a new string's shows that the function took
        // the buffer and let it go.
        EXPECT_EQ(text.capacity(), std::string().capacity());  // the file's text is released
    }
}

TEST(RowCommandsTest, MergeFillsAndAppendsAndMarksWhatChanged) {
    struct Case {
        const char* what;
        Rows start;
        bool modifiedBefore;
        std::string file;
        Rows rows;
        bool modifiedAfter;
    } cases[] = {
        {"fills an empty translation",
         {{"a", ""}, {"b", "kept"}},
         false,
         "\"a\",\"x\";\n",
         {{"a", "x"}, {"b", "kept"}},
         true},
        {"appends a missing entry", {{"a", ""}}, false, "\"new\",\"\";\n", {{"a", ""}, {"new", ""}}, true},
        {"keeps a translation", {{"b", "kept"}}, false, "\"b\",\"y\";\n", {{"b", "kept"}}, false},
        {"keeps the mark of a modified grid", {{"b", "kept"}}, true, "\"b\",\"y\";\n", {{"b", "kept"}}, true},
        {"an empty translation fills nothing", {{"a", ""}}, false, "\"a\",\"\";\n", {{"a", ""}}, false},
        {"every matching row, the first translation, marked blanks",
         {{"Same", ""}, {"Same", "kept"}, {"Same", ""}, {"~lead", ""}},
         false,
         "\"Same\",\"neu \";\n\"Same\",\"later\";\n\" lead\",\"L\";\n\"   \",\"blank\";\n\"Solo\"\n",
         {{"Same", "neu~"}, {"Same", "kept"}, {"Same", "neu~"}, {"~lead", "L"}, {"Solo", ""}},
         true},
    };
    // In the last case, the first translation "neu " fills both empty "Same" rows as "neu~",
    // "later" is ignored, and " lead" meets the grid's "~lead". The blank master "   " is not
    // appended, while "Solo" is appended with an empty translation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::GridModel model = Model(c.start, c.modifiedBefore);
        MergeLanguageRows(model, c.file);
        EXPECT_EQ(RowsOf(model), c.rows);
        // The mark is set only when a cell is filled or a row is appended; otherwise the mark from
        // before stays as it was.
        EXPECT_EQ(model.IsModified(), c.modifiedAfter);
    }
}

TEST(RowCommandsTest, ListMergeBackFillsOnlyEmptyTranslations) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool merged;
        Rows rows;
        bool modified;
    } cases[] = {
        {"fills and repairs", {"x", "Hallo \\ n Welt"}, true, {{"a", "kept"}, {"b", "Hallo\\n Welt"}}, true},
        {"nothing empty", {"x"}, false, {{"a", "kept"}, {"b", ""}}, false},
        {"too many lines", {"x", "y", "z"}, false, {{"a", "kept"}, {"b", ""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same fresh grid: only row b's translation is empty, and the
        // mark is cleared.
        ui::GridModel model = Model({{"a", "kept"}, {"b", ""}}, false);
        EXPECT_EQ(MergeMachineLines(model, c.lines), c.merged);
        EXPECT_EQ(RowsOf(model), c.rows);
        EXPECT_EQ(model.IsModified(), c.modified);
    }
}
