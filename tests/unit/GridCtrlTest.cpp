/*
 * Exercises GridCtrl as hosted by GridWindow: storing and reading cells, the modified mark,
 * sorting and moving rows, hidden rows, the current row and its events, in-place editing through
 * per-column editors, keys, mouse, the context menu and painting. Each fixture test gets a fresh
 * window. Fill(n) writes rows whose cells read m<i> and t<i>, and Column(c) reads a column back as
 * comma-joined text. Geometry is checked in pixels, with rows 26 high below a header of
 * GridCtrl::HeaderHeight. The last test builds a bare grid to check that an editor destroyed
 * before the grid is forgotten.
 */
#include <gtest/gtest.h>

#include "base/Path.h"
#include "base/Translate.h"
#include "tests/TestFiles.h"
#include "tests/unit/GridTestSupport.h"
#include "ui/Ctrl.h"

using namespace ui;

namespace {

// Members are initialised in order, so grid binds to the window's grid only after w exists.
class GridTest : public ::testing::Test {
protected:
    GridWindow w;
    GridCtrl& grid = w.grid;
};

// [SECTION] Get / Set and the modified mark

TEST_F(GridTest, SetAppendsOrStoresAndMarksOnlyAppends) {
    // startRows rows are filled first. A write at or past the end grows the grid to row + 1 rows,
    // so row 5 in a 2-row grid gives 6. modified records that only this growth sets the mark, not
    // a write to an existing row.
    struct Case {
        const char* name;
        int startRows;
        int row;
        int countAfter;
        bool modified;
    };
    const Case cases[] = {
        {"first row of an empty grid", 0, 0, 1, true},
        {"past the end appends the gap", 2, 5, 6, true},
        {"existing row", 3, 1, 3, false},
        {"last existing row", 3, 2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.Clear();
        w.Fill(c.startRows);
        grid.Set(c.row, 1, "value");
        EXPECT_EQ(grid.GetCount(), c.countAfter);
        EXPECT_EQ(grid.IsModified(), c.modified);
        EXPECT_EQ(grid.Get(c.row, 1), "value");
        // Column 0 keeps m<row> for a row that existed before, and is empty for a row the write
        // created, gap rows included.
        EXPECT_EQ(grid.Get(c.row, 0), c.row < c.startRows ? "m" + std::to_string(c.row) : "");
    }
}

// Writing row 3 creates rows 0 to 2 empty; a row past the count, such as 99, also reads empty
// rather than failing.
TEST_F(GridTest, CellsNeverSetReadEmpty) {
    grid.Set(3, 0, "x");
    EXPECT_EQ(grid.Get(0, 0), "");
    EXPECT_EQ(grid.Get(3, 1), "");
    EXPECT_EQ(grid.Get(99, 0), "");
}

// Clear drops the rows and resets the current row to -1. It keeps the column headers, including
// one renamed with SetFixed, and leaves the modified mark as it was, set or clear.
TEST_F(GridTest, ClearKeepsHeadersAndModifiedMark) {
    w.Fill(5);
    grid.SetFixed(0, 1, "Translation de.tr");
    grid.SetModify();
    grid.Clear();
    EXPECT_EQ(grid.GetCount(), 0);
    EXPECT_TRUE(grid.IsModified());
    EXPECT_EQ(grid.GetColumnName(0), "English");
    EXPECT_EQ(grid.GetColumnName(1), "Translation de.tr");
    EXPECT_EQ(grid.GetCurrentRow(), -1);

    grid.ClearModify();
    grid.Clear();
    EXPECT_FALSE(grid.IsModified());
}

// SetRowCount throws away the 40 rows and leaves 30 empty ones, so column 0 reads as 29 commas
// between 30 empty cells, and the grid is marked modified.
TEST_F(GridTest, SetRowCountClearsAndAppendsEmptyRows) {
    w.Fill(40);
    grid.SetRowCount(30, -1);
    EXPECT_EQ(grid.GetCount(), 30);
    EXPECT_TRUE(grid.IsModified());
    EXPECT_EQ(w.Column(0), std::string(29, ','));
}

// [SECTION] Order: sorting and moving

TEST_F(GridTest, HeaderClicksSortStablyAndToggle) {
    // Each row carries its index in column 1 so a sort can be traced. Ascending byte order puts
    // upper-case B before the lower-case letters and keeps the two "a" rows as 1 then 3.
    const char* masters[] = {"b", "a", "c", "a", "B"};
    for (int i = 0; i < 5; ++i) {
        grid.Set(i, 0, masters[i]);
        grid.Set(i, 1, std::to_string(i));
    }
    // Twenty pixels into column 0 and 10 pixels down is inside the header, where a left press
    // sorts.
    Point header{grid.GetCellRect(0, 0).x + 20, 10};
    grid.LeftDown(header.x, header.y, 0);
    EXPECT_EQ(w.Column(0), "B,a,a,b,c");  // byte order, stable
    EXPECT_EQ(w.Column(1), "4,1,3,0,2");
    // A second press on the same header reverses the order, and the equal "a" rows still keep 1
    // before 3.
    grid.LeftDown(header.x, header.y, 0);
    EXPECT_EQ(w.Column(0), "c,b,a,a,B");
    EXPECT_EQ(w.Column(1), "2,0,1,3,4");
    grid.LeftDown(grid.GetCellRect(0, 1).x + 20, 10, 0);  // another column replaces the order
    EXPECT_EQ(w.Column(1), "0,1,2,3,4");
    grid.LeftDown(grid.GetCellRect(0, 1).x + 20, 10, 0);  // and a second click on it turns it
    EXPECT_EQ(w.Column(1), "4,3,2,1,0");
}

// Row 0 becomes "z" and sorts last. The cursor moves with it to index 2, and its translation t0
// shows it is the same row.
TEST_F(GridTest, SortKeepsCursorOnItsRow) {
    w.Fill(3);
    grid.Set(0, 0, "z");
    grid.SetCursor(0, 1);
    grid.SortByColumn(0);
    EXPECT_EQ(w.Column(0), "m1,m2,z");
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    EXPECT_EQ(grid.Get(grid.GetCurrentRow(), 1), "t0");
}

// ChooseFromMenu(row, col, item) opens the context menu on that cell and picks the item. A moved
// row takes the cursor with it, and a move at either edge changes nothing and leaves the mark
// clear.
TEST_F(GridTest, MoveUpAndDownReorderAndMarkModified) {
    w.Fill(3);
    w.ChooseFromMenu(1, 0, "Move up");
    EXPECT_EQ(w.Column(0), "m1,m0,m2");
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    EXPECT_TRUE(grid.IsModified());
    grid.ClearModify();
    w.ChooseFromMenu(0, 0, "Move up");  // already first
    EXPECT_EQ(w.Column(0), "m1,m0,m2");
    EXPECT_FALSE(grid.IsModified());
    // Moving row 0 down restores m0,m1,m2; moving row 1 down then gives m0,m2,m1 with the cursor
    // on index 2.
    w.ChooseFromMenu(0, 0, "Move down");
    w.ChooseFromMenu(1, 0, "Move down");
    EXPECT_EQ(w.Column(0), "m0,m2,m1");
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    w.ChooseFromMenu(2, 0, "Move down");  // already last
    EXPECT_EQ(w.Column(0), "m0,m2,m1");
    EXPECT_TRUE(grid.IsModified());
}

// [SECTION] Hidden rows

TEST_F(GridTest, HideRowCountsTheHeaderRow) {
    // HideRow takes display indices where 0 is the header, so 1 and 3 hide data rows 0 and 2. The
    // header index and 9, past the rows, are ignored. The total height counts only the two visible
    // rows, and neither hiding nor ShowRows sets the mark.
    w.Fill(4);
    grid.HideRow(1, true);  // data row 0
    grid.HideRow(3, true);  // data row 2
    grid.HideRow(3, true);  // hiding again does nothing
    grid.HideRow(0, true);  // the header row is not a data row
    grid.HideRow(9, true);
    EXPECT_TRUE(grid.IsHiddenRow(0));
    EXPECT_FALSE(grid.IsHiddenRow(1));
    EXPECT_TRUE(grid.IsHiddenRow(2));
    EXPECT_EQ(grid.GetCount(), 4);
    EXPECT_EQ(grid.GetVisibleCount(), 2);
    EXPECT_EQ(grid.Get(0, 0), "m0");  // hidden rows keep their places
    EXPECT_EQ(grid.GetTotalSize().cy, GridCtrl::HeaderHeight + 2 * 26);
    grid.ShowRows(false);
    EXPECT_EQ(grid.GetVisibleCount(), 4);
    EXPECT_FALSE(grid.IsModified());
}

TEST_F(GridTest, HidingUnderReadyFalseIsSeenAfterReady) {
    // While Ready(false) holds, the 500 calls hide display rows 1, 3, …, 999, which are data rows
    // 0, 2, …, 998. After Ready(true), data row 1 is the first visible row and sits right under
    // the header.
    w.Fill(1000);
    grid.Ready(false);
    for (int j = 0; j < 1000; j += 2)
        grid.HideRow(j + 1, true);
    grid.Ready(true);
    EXPECT_EQ(grid.GetVisibleCount(), 500);
    EXPECT_EQ(grid.GetCellRect(1, 0).y, GridCtrl::HeaderHeight);  // the first visible row
}

TEST_F(GridTest, KeysSkipHiddenRows) {
    // Display rows 2 and 3 are data rows 1 and 2, so Down from row 0 jumps to 3 and Up comes
    // straight back to 0.
    w.Fill(5);
    grid.HideRow(2, true);
    grid.HideRow(3, true);
    grid.SetCursor(0, 1);
    grid.SetFocus();
    EXPECT_TRUE(grid.Key(K_DOWN, 1));
    EXPECT_EQ(grid.GetCurrentRow(), 3);
    EXPECT_TRUE(grid.Key(K_UP, 1));
    EXPECT_EQ(grid.GetCurrentRow(), 0);
}

// [SECTION] Current row and row events

TEST_F(GridTest, CurrentRowFollowsAppendsUntilTheCursorMoves) {
    // The current row follows each appended row, even after SetCursor has placed it. An overwrite
    // of an existing row does not move it, and Clear resets it to -1.
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    w.Fill(3);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    grid.SetCursor(0, 1);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    grid.Set(3, 0, "new");
    EXPECT_EQ(grid.GetCurrentRow(), 3);
    grid.Set(1, 0, "existing");  // not an append
    EXPECT_EQ(grid.GetCurrentRow(), 3);
    grid.Clear();
    EXPECT_EQ(grid.GetCurrentRow(), -1);
}

// WhenBeforeChangeRow sees the old row (-1 before the first move) and WhenChangeRow sees the new
// one. A column change within the same row fires neither.
TEST_F(GridTest, RowEventsComeBeforeAndAfterTheCursorMoves) {
    w.Fill(3);
    std::vector<std::string> log;
    grid.WhenBeforeChangeRow = [&] { log.push_back("before " + std::to_string(grid.GetCurrentRow())); };
    grid.WhenChangeRow = [&] { log.push_back("after " + std::to_string(grid.GetCurrentRow())); };
    grid.SetCursor(1, 0);
    grid.SetCursor(1, 1);  // same row: no events
    grid.SetCursor(2, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"before -1", "after 1", "before 1", "after 2"}));
}

// [SECTION] In-place editing

TEST_F(GridTest, GetAndSetOnTheEditedRowUseTheEditors) {
    // DoEdit shows only the editor of the cursor's column and focuses it. While the edit is open,
    // Get on the edited row reads the editors' live text and Set writes into them, the hidden
    // master editor included. A write to another row leaves the editors alone.
    w.Fill(3);
    grid.SetCursor(1, 1);
    grid.DoEdit();
    ASSERT_TRUE(grid.IsEdit());
    EXPECT_TRUE(w.translationEdit.IsShown());
    EXPECT_FALSE(w.masterEdit.IsShown());
    EXPECT_TRUE(w.translationEdit.HasFocus());
    w.translationEdit.PeerEdited("typed", 5, 5);
    EXPECT_EQ(grid.Get(1, 1), "typed");  // live, not yet accepted
    EXPECT_TRUE(grid.IsModified());      // and a change all the same
    grid.Set(1, 1, "copied");
    EXPECT_EQ(w.translationEdit.GetText(), "copied");
    grid.Set(1, 0, "master");  // the hidden master editor follows too
    EXPECT_EQ(w.masterEdit.GetText(), "master");
    grid.Set(2, 1, "other row");
    EXPECT_EQ(w.translationEdit.GetText(), "copied");
    // Ending the edit hides the editor and gives the focus back to the grid.
    EXPECT_TRUE(grid.DoEndEdit());
    EXPECT_FALSE(grid.IsModified());  // the editors hold what the cells hold
    EXPECT_FALSE(w.translationEdit.IsShown());
    EXPECT_TRUE(grid.HasFocus());
}

// ChangeRows hands the model to a callback for a batch of writes. Reads inside the batch see the
// live editor text, a cell written in the batch is pushed into its editor, and an untouched edited
// cell keeps its unaccepted typing. Writing row 4 of 3 appends two rows and moves the current row
// to the last one appended.
TEST_F(GridTest, ChangeOfManyRowsKeepsTheEditorsInStep) {
    w.Fill(3);
    grid.SetCursor(1, 1);
    grid.DoEdit();
    w.translationEdit.PeerEdited("typed", 5, 5);
    std::string seen;
    grid.ChangeRows([&](GridModel& rows) {
        seen = rows.Get(1, 1);  // the change reads what Get reads
        rows.Set(1, 0, "master");
        rows.Set(2, 1, "other row");
        rows.Set(4, 0, "appended");
    });
    EXPECT_EQ(seen, "typed");
    EXPECT_EQ(w.masterEdit.GetText(), "master");      // a changed cell shows in its editor
    EXPECT_EQ(w.translationEdit.GetText(), "typed");  // an untouched one keeps the live text
    EXPECT_EQ(grid.GetModel().Get(1, 1), "t1");       // which is not stored before it is accepted
    EXPECT_EQ(w.Column(1), "t0,typed,other row,,");
    EXPECT_EQ(grid.GetCurrentRow(), 4);  // the row appended last
    EXPECT_TRUE(grid.IsModified());
    EXPECT_TRUE(grid.DoEndEdit());
    EXPECT_EQ(w.Column(0), "m0,master,m2,,appended");
    EXPECT_EQ(w.Column(1), "t0,typed,other row,,");
}

// SetRows takes cells row by row, two per row, so four strings make two rows. It closes the open
// edit, clears the hidden state and puts the current row on the last row.
TEST_F(GridTest, SetRowsReplacesEveryRowInOneStep) {
    w.Fill(3);
    grid.HideRow(1);
    grid.SetCursor(2, 1);
    grid.DoEdit();
    grid.SetRows({"a", "1", "b", "2"});
    EXPECT_FALSE(grid.IsEdit());
    EXPECT_EQ(w.Column(0), "a,b");
    EXPECT_EQ(w.Column(1), "1,2");
    EXPECT_EQ(grid.GetVisibleCount(), 2);
    EXPECT_EQ(grid.GetCurrentRow(), 1);
    EXPECT_TRUE(grid.IsModified());
}

// Accepting stores the typed text and sets the mark only when it differs from the cell. Cancelling
// with EndEdit(false) leaves the cell at t1 and the grid unmodified.
TEST_F(GridTest, AcceptingMarksModifiedOnlyWhenTextChanged) {
    struct Case {
        const char* typed;
        bool accept;
        const char* stored;
        bool modified;
    };
    const Case cases[] = {
        {"t1", true, "t1", false},
        {"changed", true, "changed", true},
        {"changed", false, "t1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid.Clear();
        w.Fill(2);
        grid.SetCursor(1, 1);
        grid.DoEdit();
        w.translationEdit.PeerEdited(c.typed, 0, 0);
        grid.EndEdit(c.accept);
        EXPECT_FALSE(grid.IsEdit());
        EXPECT_EQ(grid.Get(1, 1), c.stored);
        EXPECT_EQ(grid.IsModified(), c.modified);
    }
}

// The text of an open editor is part of the document: the grid is modified
// while it differs from its cell, whether the edit is later accepted or not.
TEST_F(GridTest, AnOpenEditorWithOtherTextMakesTheGridModified) {
    struct Case {
        const char* what;
        int column;
        const char* typed;
        bool modified;
    };
    const Case cases[] = {
        {"translation changed", 1, "changed", true},
        {"translation typed back to its cell", 1, "t1", false},
        {"translation emptied", 1, "", true},
        {"master changed", 0, "new master", true},
    };
    // The master editor is made editable so the last case can type into column 0.
    w.masterEdit.SetEditable(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.Clear();
        w.Fill(2);
        grid.SetCursor(1, c.column);
        grid.DoEdit();
        ui::EditField& editor = c.column == 0 ? w.masterEdit : w.translationEdit;
        editor.PeerEdited(c.typed, 0, 0);
        EXPECT_EQ(grid.IsModified(), c.modified);
        EXPECT_EQ(grid.GetModel().IsModified(), false);  // nothing stored yet
        grid.EndEdit(false);
        EXPECT_FALSE(grid.IsModified());  // a cancelled edit leaves nothing to save
    }
}

// ClearModify says the document as it stands is saved, the open editor's text
// included: that text becomes the cell's, and the edit goes on.
TEST_F(GridTest, ClearModifyStoresTheOpenEditorsText) {
    w.Fill(2);
    grid.SetCursor(1, 1);
    grid.DoEdit();
    w.translationEdit.PeerEdited("saved", 5, 5);
    grid.ClearModify();
    EXPECT_FALSE(grid.IsModified());
    EXPECT_TRUE(grid.IsEdit());
    EXPECT_TRUE(w.translationEdit.IsShown());
    EXPECT_EQ(grid.GetModel().Get(1, 1), "saved");
    // Typing after the save marks the grid modified again, and cancelling falls back to the text
    // ClearModify stored, not to the original t1.
    w.translationEdit.PeerEdited("saved more", 10, 10);
    EXPECT_TRUE(grid.IsModified());
    grid.EndEdit(false);
    EXPECT_EQ(grid.Get(1, 1), "saved");
    EXPECT_FALSE(grid.IsModified());
}

// A read-only editor still opens over its cell, but neither PeerEdited text nor a dispatched key
// gets through: the key is not consumed and the cell stays m0.
TEST_F(GridTest, ReadOnlyEditorOpensButCannotChange) {
    w.Fill(2);
    w.masterEdit.SetEditable(false);
    grid.SetCursor(0, 0);
    grid.DoEdit();
    ASSERT_TRUE(grid.IsEdit());
    EXPECT_TRUE(w.masterEdit.IsShown());
    w.masterEdit.PeerEdited("changed", 0, 0);
    EXPECT_FALSE(DispatchKey('x'));
    EXPECT_EQ(grid.Get(0, 0), "m0");
    grid.DoEndEdit();
    EXPECT_FALSE(grid.IsModified());
}

// With Editing(false), DoEdit leaves the grid without an open edit.
TEST_F(GridTest, NoEditingWhenTheOptionIsOff) {
    w.Fill(2);
    grid.Editing(false);
    grid.SetCursor(0, 1);
    grid.DoEdit();
    EXPECT_FALSE(grid.IsEdit());
}

TEST_F(GridTest, EditorIsPlacedOverTheCell) {
    // The editor sits at its cell's origin, row 2 being HeaderHeight + 52. One wheel step scrolls
    // 26 pixels and the editor follows. Scrolled out of view, the editor is hidden but the edit
    // stays open, and scrolling back puts it over its cell again.
    w.Fill(30);
    grid.SetCursor(2, 1);
    grid.DoEdit();
    Rect cell = grid.GetCellRect(2, 1);
    Rect ed = w.translationEdit.GetRect();
    EXPECT_EQ(ed.x, cell.x);
    EXPECT_EQ(ed.y, cell.y);
    EXPECT_EQ(cell.y, GridCtrl::HeaderHeight + 2 * 26);
    grid.MouseWheel(1);
    EXPECT_EQ(grid.GetCellRect(2, 1).y, GridCtrl::HeaderHeight + 26);
    EXPECT_EQ(w.translationEdit.GetRect().y, grid.GetCellRect(2, 1).y);
    grid.MouseWheel(10);  // scrolled away: nothing of the editor shows
    EXPECT_FALSE(w.translationEdit.IsShown());
    EXPECT_TRUE(grid.IsEdit());
    grid.MouseWheel(-10);  // back in view: the editor is back over its cell
    EXPECT_TRUE(w.translationEdit.IsShown());
    EXPECT_EQ(w.translationEdit.GetRect().y, grid.GetCellRect(2, 1).y);
}

// While the edited row is out of view, the grid holds the focus: a key that
// edits text brings the row back first and goes on where the caret was; other
// keys keep their grid meaning.
TEST_F(GridTest, KeysNeverEditARowScrolledOutOfView) {
    // The cell starts as t2 with the caret after its 2 characters. x appends to give t2x,
    // Backspace removes the last character to give t, and Delete finds nothing after the caret.
    // Escape cancels and Down moves the cursor, both leaving no edit open.
    struct Case {
        dword key;
        const char* cell;  // row 2's translation afterwards
        bool editing;
    } cases[] = {
        {'x', "t2x", true},      {K_BACKSPACE, "t", true},
        {K_DELETE, "t2", true},  // the caret stands at the end: nothing after it
        {K_ESCAPE, "t2", false}, {K_DOWN, "t2", false},
    };
    // Each case builds its own window, so one case's edit and scroll cannot carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GridWindow w;
        GridCtrl& grid = w.grid;
        w.Fill(30);
        grid.SetCursor(2, 1);
        grid.DoEdit();
        w.translationEdit.SetCursor(2);  // caret at the end, no selection
        grid.MouseWheel(10);
        ASSERT_FALSE(w.translationEdit.IsShown());
        EXPECT_TRUE(grid.HasFocus());
        EXPECT_TRUE(DispatchKey(c.key));
        EXPECT_EQ(grid.Get(2, 1), c.cell);
        EXPECT_EQ(grid.IsEdit(), c.editing);
        if (c.editing) {
            EXPECT_TRUE(w.translationEdit.IsShown());
            EXPECT_TRUE(w.translationEdit.HasFocus());
            EXPECT_EQ(w.translationEdit.GetRect().y, grid.GetCellRect(2, 1).y);
            // Bringing the row back scrolls it below the header rather than leaving it under it.
            EXPECT_GE(grid.GetCellRect(2, 1).y, GridCtrl::HeaderHeight);
        }
    }
}

TEST_F(GridTest, TypedCharacterStartsEditing) {
    w.Fill(2);
    grid.SetCursor(1, 1);
    grid.SetFocus();
    EXPECT_TRUE(DispatchKey('x'));
    ASSERT_TRUE(grid.IsEdit());
    // The editor selected everything on getting the focus, so the character replaced it.
    EXPECT_EQ(grid.Get(1, 1), "x");
    // Escape cancels the edit, so the cell reads t1 again.
    EXPECT_TRUE(DispatchKey(K_ESCAPE));
    EXPECT_FALSE(grid.IsEdit());
    EXPECT_EQ(grid.Get(1, 1), "t1");
}

// [SECTION] Keys

TEST_F(GridTest, TabAndEnterMoveCellByCellAndNeverAppend) {
    // Enter moves to the first column of the next row. Tab in the last cell of the last row stays
    // put instead of appending, and Shift+Tab in a first column wraps to the previous row's last
    // column.
    w.Fill(2);
    grid.SetCursor(0, 0);
    grid.SetFocus();
    struct Step {
        dword key;
        int row, col;
    };
    const Step steps[] = {
        {K_TAB, 0, 1}, {K_ENTER, 1, 0}, {K_TAB, 1, 1}, {K_TAB, 1, 1}, {K_SHIFT_TAB, 1, 0}, {K_SHIFT_TAB, 0, 1},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(DispatchKey(s.key));
        EXPECT_EQ(grid.GetCurrentRow(), s.row);
        EXPECT_EQ(w.PaintedCursorColumn(), s.col);
    }
    EXPECT_EQ(grid.GetCount(), 2);
}

TEST_F(GridTest, TabAcceptsTheEditAndTheRowEventsRun) {
    w.Fill(2);
    // The row events end the edit before the move and reopen it after. So Tab stores the typed
    // text, moves to column 0 of row 1 and opens the master editor there.
    grid.WhenBeforeChangeRow = [&] { grid.DoEndEdit(); };
    grid.WhenChangeRow = [&] { grid.DoEdit(); };
    grid.SetCursor(0, 1);
    grid.DoEdit();
    w.translationEdit.PeerEdited("new", 3, 3);
    EXPECT_TRUE(DispatchKey(K_TAB));
    EXPECT_EQ(grid.Get(0, 1), "new");
    EXPECT_TRUE(grid.IsModified());
    EXPECT_EQ(grid.GetEditRow(), 1);
    EXPECT_EQ(w.ShownEditor(), 0);
    EXPECT_TRUE(w.masterEdit.HasFocus());
}

TEST_F(GridTest, CtrlFIsTakenByTheGridAndItsEditors) {
    // Ctrl+F is consumed both by the grid and by an open editor without ending the edit; after
    // Searching(false) the grid no longer claims it.
    w.Fill(2);
    grid.SetCursor(0, 1);
    grid.SetFocus();
    EXPECT_TRUE(grid.Key(K_CTRL_F, 1));
    grid.DoEdit();
    EXPECT_TRUE(DispatchKey(K_CTRL_F));
    EXPECT_TRUE(grid.IsEdit());  // nothing else happened
    EXPECT_EQ(w.ShownEditor(), 1);
    grid.Searching(false);
    EXPECT_FALSE(grid.Key(K_CTRL_F, 1));
}

TEST_F(GridTest, ArrowAndPageKeysMoveAndScroll) {
    w.Fill(100);
    grid.SetCursor(0, 0);
    grid.SetFocus();
    EXPECT_TRUE(DispatchKey(K_PAGEDOWN));
    EXPECT_EQ(grid.GetCurrentRow(), 11);  // (316 - 26) / 26 rows a page
    // End scrolls so the last row's bottom fits in the view and its top stays below the header;
    // Home scrolls back to 0.
    EXPECT_TRUE(DispatchKey(K_END));
    EXPECT_EQ(grid.GetCurrentRow(), 99);
    Rect last = grid.GetCellRect(99, 0);
    EXPECT_LE(last.Bottom(), grid.GetViewSize().cy);
    EXPECT_GE(last.y, GridCtrl::HeaderHeight);
    EXPECT_TRUE(DispatchKey(K_HOME));
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    EXPECT_EQ(grid.GetScroll().y, 0);
}

// [SECTION] Mouse

TEST_F(GridTest, OneClickEditOpensTheEditorOnClick) {
    // A plain click only moves the cursor; after OneClickEdit(true), a click also opens the
    // clicked cell's editor.
    w.Fill(3);
    Point p = w.CellCentre(2, 1);
    grid.LeftDown(p.x, p.y, 0);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    EXPECT_FALSE(grid.IsEdit());
    grid.OneClickEdit(true);
    p = w.CellCentre(1, 1);
    grid.LeftDown(p.x, p.y, 0);
    EXPECT_EQ(grid.GetEditRow(), 1);
    EXPECT_EQ(w.ShownEditor(), 1);
}

TEST_F(GridTest, DoubleClickOpensTheEditor) {
    // Double-clicking a master cell opens the master editor on that row.
    w.Fill(3);
    Point p = w.CellCentre(0, 0);
    grid.LeftDouble(p.x, p.y, 0);
    EXPECT_EQ(grid.GetEditRow(), 0);
    EXPECT_EQ(w.ShownEditor(), 0);
}

TEST_F(GridTest, DraggingAHeaderBorderKeepsTheTotalWidth) {
    // The column widths add up to the view width. A press 2 pixels right of the border and a
    // 50-pixel drag widen column 0 by 50 and narrow column 1 by the same amount. Doubling the view
    // then doubles column 0 and keeps the sum equal to the view.
    w.Fill(3);
    // Row 0 gets "z", which would sort last, so any sort triggered by the border press would show
    // in column 0.
    grid.Set(0, 0, "z");
    grid.Set(0, 1, "z");
    int view = grid.GetViewSize().cx;
    EXPECT_EQ(w.Width(0) + w.Width(1), view);
    int border = w.Width(0);
    grid.LeftDown(border + 2, 10, 0);
    grid.LeftDrag(border + 52, 10);
    grid.LeftUp(border + 52, 10);
    EXPECT_EQ(w.Width(0), border + 50);
    EXPECT_EQ(w.Width(1), view - border - 50);
    EXPECT_EQ(w.Column(0), "z,m1,m2");  // a border press does not sort
    // Widths stay proportional when the view changes.
    grid.SetViewSize({view * 2, grid.GetViewSize().cy});
    EXPECT_EQ(w.Width(0), 2 * (border + 50));
    EXPECT_EQ(w.Width(0) + w.Width(1), view * 2);
}

TEST_F(GridTest, DragBelowTheHeaderDoesNotResize) {
    // The press is below the header, so the drag does not count as a border drag and the width
    // stays.
    w.Fill(3);
    int border = w.Width(0);
    grid.LeftDown(border + 1, GridCtrl::HeaderHeight + 10, 0);
    grid.LeftDrag(border + 60, GridCtrl::HeaderHeight + 10);
    EXPECT_EQ(w.Width(0), border);
}

TEST_F(GridTest, MouseWheelScrollsByRows) {
    // Each wheel step is one 26-pixel row. Scrolling is clamped at 0 and at the total height minus
    // the view height.
    w.Fill(100);
    grid.MouseWheel(3);
    EXPECT_EQ(grid.GetScroll().y, 3 * 26);
    grid.MouseWheel(-10);
    EXPECT_EQ(grid.GetScroll().y, 0);
    grid.MouseWheel(1000);
    EXPECT_EQ(grid.GetScroll().y, grid.GetTotalSize().cy - grid.GetViewSize().cy);
}

// [SECTION] Context menu

TEST_F(GridTest, ContextMenuContents) {
    // Menus are recorded as item texts joined by "|", with "-" for a separator and a trailing ">"
    // for a submenu. A window built with true adds Insert, Append and Delete after a separator.
    // Opening the menu also moves the cursor to the clicked row.
    struct Case {
        bool advanced;
        const char* menu;
    };
    const Case cases[] = {
        {false, "Edit|Move up|Move down|-|Copy|Cut|Paste|Paste as>"},
        {true, "Edit|Move up|Move down|-|Copy|Cut|Paste|Paste as>|-|Insert|Append|Delete"},
    };
    for (const Case& c : cases) {
        GridWindow gw(c.advanced);
        gw.Fill(3);
        gw.ChooseFromMenu(1, 1, "");
        EXPECT_EQ(gw.grid.GetCurrentRow(), 1);
        ASSERT_EQ(gw.backend().popupMenus.size(), 1u);
        EXPECT_EQ(gw.backend().popupMenus[0], c.menu);
    }
}

// The grid's own texts go through the translation lookup: --export-tr lists
// each of them, and a translation of them shows in the menu and the question.
TEST_F(GridTest, ContextMenuTextsAreExportedAndTranslated) {
    const std::vector<std::string> texts = {"Edit",
                                            "Move up",
                                            "Move down",
                                            "Copy",
                                            "Cut",
                                            "Paste",
                                            "Paste as",
                                            "Paste as rows",
                                            "Paste as cells",
                                            "Insert",
                                            "Append",
                                            "Delete",
                                            "Do you really want to delete selected %s ?",
                                            "row"};
    // ExportTranslations writes into a temporary home, and each text must appear as a quoted entry
    // on its own line followed by a comma.
    TempDir home;
    std::string error;
    std::string exported = ReadBytes(base::ExportTranslations(home.Path(), "DE-DE", error));
    for (const std::string& text : texts)
        EXPECT_NE(exported.find("\n\"" + text + "\",\n"), std::string::npos) << text << error;

    // Each text is mapped to itself in angle brackets, so a translated string is easy to tell from
    // the original.
    for (const std::string& text : texts)
        base::AddTranslation(text, "<" + text + ">");
    GridWindow gw(true);
    gw.Fill(3);
    // As in DeleteAsksFirst, answer 0 keeps the rows, so only the question is recorded.
    gw.backend().Answer(0);
    gw.ChooseFromMenu(1, 1, "<Delete>");
    // Translations are cleared right after use, so the checks below and later tests see the plain
    // lookup.
    base::ClearTranslations();
    ASSERT_EQ(gw.backend().popupMenus.size(), 1u);
    EXPECT_EQ(gw.backend().popupMenus[0],
              "<Edit>|<Move up>|<Move down>|-|<Copy>|<Cut>|<Paste>|<Paste as>>|-|<Insert>|<Append>|<Delete>");
    ASSERT_EQ(gw.backend().messages.size(), 1u);
    // "row" is translated on its own and put in place of %s inside the translated question.
    EXPECT_EQ(gw.backend().messages[0].text, "<Do you really want to delete selected <row> ?>");
}

TEST_F(GridTest, PasteAsEntriesAreDisabled) {
    // The submenu is found by its Sub type and built through its builder; both of its entries
    // exist but are disabled.
    w.Fill(3);
    Bar bar;
    grid.SetCursor(0, 0);
    grid.ContextMenu(bar);
    const MenuEntry* pasteAs = nullptr;
    for (const MenuEntry& e : bar.GetEntries())
        if (e.type == MenuEntry::Sub)
            pasteAs = &e;
    ASSERT_NE(pasteAs, nullptr);
    Bar sub = Bar::Build(pasteAs->builder);
    ASSERT_EQ(sub.GetEntries().size(), 2u);
    for (const MenuEntry& e : sub.GetEntries())
        EXPECT_FALSE(e.enabled) << e.text;
}

TEST_F(GridTest, DeleteAsksFirst) {
    struct Case {
        int answer;
        int countAfter;
        bool modified;
    };
    // Answer 0 keeps all three rows and the clear mark. Answer 1 deletes the clicked row and marks
    // the grid modified. Either way the question comes once, with Yes and No buttons.
    for (const Case& c : {Case{0, 3, false}, Case{1, 2, true}}) {
        grid.Clear();
        grid.ClearModify();
        w.Fill(3);
        w.backend().ClearRecords();
        w.backend().Answer(c.answer);
        w.ChooseFromMenu(1, 0, "Delete");
        ASSERT_EQ(w.backend().messages.size(), 1u);
        EXPECT_EQ(w.backend().messages[0].text, "Do you really want to delete selected row ?");
        EXPECT_EQ(w.backend().messages[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(grid.GetCount(), c.countAfter);
        EXPECT_EQ(grid.IsModified(), c.modified);
        EXPECT_EQ(w.Column(0), c.countAfter == 3 ? "m0,m1,m2" : "m0,m2");
    }
}

TEST_F(GridTest, MenuMoveInsertAppendMarkModified) {
    struct Case {
        const char* item;
        const char* order;
        int count;
    };
    // Each item acts on row 1: Insert adds an empty row before it, Append adds one at the end, and
    // Duplicate copies it below itself.
    const Case cases[] = {
        {"Move up", "m1,m0,m2", 3}, {"Move down", "m0,m2,m1", 3},    {"Insert", "m0,,m1,m2", 4},
        {"Append", "m0,m1,m2,", 4}, {"Duplicate", "m0,m1,m1,m2", 4},
    };
    grid.Duplicating(true);  // the program leaves Duplicate out
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        grid.Clear();
        w.Fill(3);
        w.ChooseFromMenu(1, 0, c.item);
        EXPECT_EQ(w.Column(0), c.order);
        EXPECT_EQ(grid.GetCount(), c.count);
        EXPECT_TRUE(grid.IsModified());
    }
}

TEST_F(GridTest, CopyCutPasteUseTheClipboard) {
    // Copy puts the row's cells on the clipboard joined by a tab without marking. Paste writes
    // them into the clicked row. Cut copies the row and then blanks its cells instead of removing
    // it, so the count stays 3.
    w.Fill(3);
    w.ChooseFromMenu(0, 0, "Copy");
    EXPECT_EQ(w.backend().clipboard, "m0\tt0");
    EXPECT_FALSE(grid.IsModified());
    w.ChooseFromMenu(2, 0, "Paste");
    EXPECT_EQ(grid.Get(2, 0), "m0");
    EXPECT_EQ(grid.Get(2, 1), "t0");
    EXPECT_TRUE(grid.IsModified());
    grid.ClearModify();
    w.ChooseFromMenu(1, 0, "Cut");
    EXPECT_EQ(w.backend().clipboard, "m1\tt1");
    EXPECT_EQ(grid.Get(1, 0), "");
    EXPECT_TRUE(grid.IsModified());
    EXPECT_EQ(grid.GetCount(), 3);
}

// [SECTION] Painting

TEST_F(GridTest, PaintsOnlyTheVisibleRows) {
    // SetCursor brings row 50000 into view. Painting 200000 rows emits at most the two headers
    // plus two texts for each of 13 rows, and the single focus rectangle sits on the cursor cell.
    w.Fill(200000);
    grid.SetCursor(50000, 1);
    grid.SetFocus();
    TestCanvas canvas;
    grid.Paint(canvas);
    EXPECT_NE(canvas.FindText("English"), nullptr);
    EXPECT_NE(canvas.FindText("Translation"), nullptr);
    EXPECT_NE(canvas.FindText("t50000"), nullptr);
    EXPECT_LE(canvas.texts.size(), 2u + 2u * 13u);
    ASSERT_EQ(canvas.focusRects.size(), 1u);
    Rect cell = grid.GetCellRect(50000, 1);
    EXPECT_EQ(canvas.focusRects[0].x, cell.x);
    EXPECT_EQ(canvas.focusRects[0].y, cell.y);
}

TEST_F(GridTest, CursorCellGetsAHighlightAndDisplaysChooseTheColours) {
    // Yellow swaps the background passed to the base display, so the third column's cell is filled
    // with that colour instead of the plain one.
    struct Yellow : GridDisplay {
        void Paint(Canvas& w, int x, int y, int cx, int cy, const std::string& v, Color fg, Color) override {
            GridDisplay::Paint(w, x, y, cx, cy, v, fg, Color{250, 250, 36});
        }
    } yellow;
    grid.AddColumn("Third", 50).SetDisplay(yellow);
    w.Fill(2);
    grid.Set(0, 2, "y");
    grid.SetCursor(0, 1);
    TestCanvas canvas;
    grid.Paint(canvas);
    Rect cursor = grid.GetCellRect(0, 1), plain = grid.GetCellRect(1, 1), third = grid.GetCellRect(0, 2);
    EXPECT_NE(canvas.LastFill(cursor), GridCtrl::PlainBackground);
    EXPECT_EQ(canvas.LastFill(plain), GridCtrl::PlainBackground);
    EXPECT_EQ(canvas.LastFill(third), (Color{250, 250, 36}));
    const TestCanvas::Text* t = canvas.FindText("t1");
    ASSERT_NE(t, nullptr);
    // Cell text is drawn 4 pixels in and offset vertically by (26 - 16) / 2 = 5 pixels from the
    // row top.
    EXPECT_EQ(t->x, plain.x + 4);
    EXPECT_EQ(t->y, plain.y + (26 - 16) / 2);
}

// An edited master text moves on to its translation with Tab or Enter; the
// master cell then shows the text a save would write, not the stored one.
TEST_F(GridTest, TheEditedRowPaintsItsLiveTexts) {
    // After either key the edit moves to the same row's translation, but the master cell paints
    // the unaccepted "new master" instead of m0, while other rows keep their stored text.
    for (dword key : {(dword)K_TAB, (dword)K_ENTER}) {
        SCOPED_TRACE(key == K_TAB ? "Tab" : "Enter");
        grid.Clear();
        w.Fill(2);
        w.masterEdit.SetEditable(true);
        grid.SetFocus();
        grid.SetCursor(0, 0);
        grid.DoEdit();
        w.masterEdit.PeerEdited("new master", 10, 10);
        ASSERT_TRUE(DispatchKey(key));
        ASSERT_EQ(grid.GetEditRow(), 0);
        ASSERT_EQ(w.ShownEditor(), 1);
        TestCanvas canvas;
        grid.Paint(canvas);
        const TestCanvas::Text* t = canvas.FindText("new master");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x, grid.GetCellRect(0, 0).x + 4);
        EXPECT_EQ(canvas.FindText("m0"), nullptr);
        EXPECT_NE(canvas.FindText("m1"), nullptr);
    }
}

// A disabled grid is painted in the toolkit's insensitive colours, header included.
// Master cells stay blank here: a master text's content colour replaces the
// background in every state.
TEST_F(GridTest, ADisabledGridPaintsInTheCanvasDisabledColours) {
    // Only translations are set, so the only cell text drawn is t0 and t1.
    grid.Set(0, 1, "t0");
    grid.Set(1, 1, "t1");
    grid.Disable();
    TestCanvas canvas;
    grid.Paint(canvas);
    ASSERT_FALSE(canvas.fills.empty());
    EXPECT_EQ(canvas.fills[0].color, canvas.GetDisabledBackground());
    for (const char* text : {"English", "Translation", "t1"}) {
        SCOPED_TRACE(text);
        const TestCanvas::Text* t = canvas.FindText(text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->color, canvas.GetDisabledTextColor());
    }
    for (const auto& f : canvas.fills)
        EXPECT_NE(f.color, GridCtrl::PlainBackground);
}

}  // namespace

namespace {

// The editor is destroyed while still open. The grid then reports no open edit, keeps the stored
// "a", and a later DoEdit opens nothing, because the column no longer has an editor.
TEST(GridLifetime, AnEditorDestroyedFirstIsForgotten) {
    HeadlessSession session;
    GridCtrl grid;
    grid.SetRect(0, 0, 400, 200);
    grid.Editing(true);
    {
        EditField editor;
        grid.AddColumn("English", 200).Edit(editor);
        grid.Set(0, 0, "a");
        grid.SetCursor(0, 0);
        grid.DoEdit();
        ASSERT_TRUE(grid.IsEdit());
    }
    EXPECT_FALSE(grid.IsEdit());
    EXPECT_EQ(grid.Get(0, 0), "a");
    grid.DoEdit();
    EXPECT_FALSE(grid.IsEdit());
}

}  // namespace
