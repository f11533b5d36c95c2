// The grid's model alone: order, hidden rows, the modified mark and the row commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/GridModel.h"

using ui::GridModel;

namespace {

// Four rows "master|translation", the last two masters equal so that a sort
// shows whether equal texts keep their order; the mark starts clear.
GridModel StartModel() {
    // Every case starts from this model, so the expected rows below are always read against b|1,
    // a|2, b|0, c|3 with no hidden rows and a clear mark.
    GridModel model;
    model.SetColumnCount(2);
    // With two columns, SetRows takes the texts two at a time, so these eight strings make four
    // rows, and rows 0 and 2 share the master "b". ClearModify comes after it because SetRows
    // itself sets the mark, as the replacing case shows.
    model.SetRows({"b", "1", "a", "2", "b", "0", "c", "3"});
    model.ClearModify();
    return model;
}

// Joins columns 0 and 1 with "|", so a row whose two cells are empty reads "|".
std::vector<std::string> Rows(const GridModel& model) {
    std::vector<std::string> rows;
    for (int r = 0; r < model.GetCount(); r++)
        rows.push_back(model.Get(r, 0) + "|" + model.Get(r, 1));
    return rows;
}

// One character per row, '1' where the row is hidden; "0100" means only row 1 is hidden.
std::string Hidden(const GridModel& model) {
    std::string flags;
    for (int r = 0; r < model.GetCount(); r++)
        flags += model.IsHidden(r) ? '1' : '0';
    return flags;
}

}  // namespace

// Each case applies its change to a fresh StartModel, then checks the rows, the hidden flags and
// the modified mark. It also checks that Visible and VisibleIndex agree with IsHidden.
TEST(GridModelTest, Rules) {
    struct Case {
        const char* name;
        // A plain function pointer, so each change is a lambda without captures. Several of them
        // use the comma operator to run two calls in order.
        void (*change)(GridModel&);
        std::vector<std::string> rows;
        const char* hidden;
        bool modified;
    };
    // In the case where a hidden row moves with the sort, row 3 (c|3) is hidden and a descending
    // sort by translation puts "3" first. Its flag therefore moves to position 0, which gives
    // "1000".
    const Case cases[] = {
        {"storing into an existing row does not mark",
         [](GridModel& m) { m.Set(0, 1, "x"); },
         {"b|x", "a|2", "b|0", "c|3"},
         "0000",
         false},
        {"storing past the last row appends the gap and marks",
         [](GridModel& m) { m.Set(5, 0, "e"); },
         {"b|1", "a|2", "b|0", "c|3", "|", "e|"},
         "000000",
         true},
        {"appending marks", [](GridModel& m) { m.AppendRows(1); }, {"b|1", "a|2", "b|0", "c|3", "|"}, "00000", true},
        {"a sort is stable and does not mark",
         [](GridModel& m) { m.SortByColumn(0, false); },
         {"a|2", "b|1", "b|0", "c|3"},
         "0000",
         false},
        {"a descending sort keeps equal texts in their order",
         [](GridModel& m) { m.SortByColumn(0, true); },
         {"c|3", "b|1", "b|0", "a|2"},
         "0000",
         false},
        {"a sort by the translation",
         [](GridModel& m) { m.SortByColumn(1, false); },
         {"b|0", "b|1", "a|2", "c|3"},
         "0000",
         false},
        {"a hidden row keeps its place and does not mark",
         [](GridModel& m) { m.HideRow(1); },
         {"b|1", "a|2", "b|0", "c|3"},
         "0100",
         false},
        {"hiding a hidden row does nothing",
         [](GridModel& m) { m.HideRow(1), m.HideRow(1); },
         {"b|1", "a|2", "b|0", "c|3"},
         "0100",
         false},
        {"a hidden row moves with the sort",
         [](GridModel& m) { m.HideRow(3), m.SortByColumn(1, true); },
         {"c|3", "a|2", "b|1", "b|0"},
         "1000",
         false},
        {"showing the rows",
         [](GridModel& m) { m.HideRow(0), m.HideRow(2), m.ShowRows(); },
         {"b|1", "a|2", "b|0", "c|3"},
         "0000",
         false},
        {"moving a row down by one", [](GridModel& m) { m.MoveRow(0, 1); }, {"a|2", "b|1", "b|0", "c|3"}, "0000", true},
        {"moving the last row to the top",
         [](GridModel& m) { m.MoveRow(3, 0); },
         {"c|3", "b|1", "a|2", "b|0"},
         "0000",
         true},
        {"a hidden row moves as a whole",
         [](GridModel& m) { m.HideRow(0), m.MoveRow(0, 2); },
         {"a|2", "b|0", "b|1", "c|3"},
         "0010",
         true},
        {"a move out of range does nothing",
         [](GridModel& m) { m.MoveRow(3, 4); },
         {"b|1", "a|2", "b|0", "c|3"},
         "0000",
         false},
        {"inserting", [](GridModel& m) { m.InsertRow(1); }, {"b|1", "|", "a|2", "b|0", "c|3"}, "00000", true},
        {"removing", [](GridModel& m) { m.RemoveRow(0); }, {"a|2", "b|0", "c|3"}, "000", true},
        {"duplicating", [](GridModel& m) { m.DuplicateRow(1); }, {"b|1", "a|2", "a|2", "b|0", "c|3"}, "00000", true},
        {"clearing leaves a clear mark clear", [](GridModel& m) { m.Clear(); }, {}, "", false},
        {"clearing leaves a set mark set", [](GridModel& m) { m.SetModify(), m.Clear(); }, {}, "", true},
        {"replacing every row marks; a short last row is filled",
         [](GridModel& m) {
             // Row 0 is hidden before the replacement, and the expected "00" shows that the new
             // rows carry no hidden flag. Three texts with two columns leave the second row "y"
             // with an empty translation.
             m.HideRow(0), m.SetRows({"x", "9", "y"});
         },
         {"x|9", "y|"},
         "00",
         true},
        {"a wider column keeps the cells",
         [](GridModel& m) { m.Set(0, 2, "z"), m.ClearModify(); },
         {"b|1", "a|2", "b|0", "c|3"},
         "0000",
         false},
    };
    for (const Case& c : cases) {
        // Tags any failure below with the case's name, because every case runs through the same
        // checks.
        SCOPED_TRACE(c.name);
        GridModel model = StartModel();
        c.change(model);
        EXPECT_EQ(Rows(model), c.rows);
        EXPECT_EQ(Hidden(model), c.hidden);
        EXPECT_EQ(model.IsModified(), c.modified);
        // shown collects, in ascending order, the rows that IsHidden reports as not hidden.
        // Visible must equal it exactly, and VisibleIndex must map each of those rows back to its
        // position in the list.
        std::vector<int> shown;
        for (int r = 0; r < model.GetCount(); r++)
            if (!model.IsHidden(r))
                shown.push_back(r);
        EXPECT_EQ(model.Visible(), shown);
        for (int i = 0; i < (int)shown.size(); i++)
            EXPECT_EQ(model.VisibleIndex(shown[i]), i);
    }
}

// Reads outside the rows or columns, on either side, return an empty string and never add rows, so
// the count stays at 4.
TEST(GridModelTest, CellsOutsideTheRowsReadEmpty) {
    GridModel model = StartModel();
    EXPECT_EQ(model.Get(-1, 0), "");
    EXPECT_EQ(model.Get(4, 0), "");
    EXPECT_EQ(model.Get(0, 7), "");
    EXPECT_EQ(model.Get(0, -1), "");
    EXPECT_EQ(model.GetCount(), 4);
}

TEST(GridModelTest, SortReportsWhereEachRowWent) {
    GridModel model = StartModel();
    // The sort swaps only rows 0 and 1. A swap is its own inverse, so {1, 0, 2, 3} reads the same
    // whether the result maps new positions to old ones or old to new.
    EXPECT_EQ(model.SortByColumn(0, false), (std::vector<int>{1, 0, 2, 3}));
}
