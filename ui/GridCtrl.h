// The entry grid: the control that shows one GridModel under a header row. It
// keeps the cursor, the in-place editors, scrolling, painting of the visible
// rows through a Canvas, mouse, keys and the context menu; a backend only gives
// it a surface to paint on, scroll bars and the native in-cell editors.
//
// Cell, in-place editor and native entry stay in step by one rule, kept here
// and nowhere else: while row r is edited, each column's EditField holds the
// live text of its cell (the backend's native entry mirrors the EditField), so
// Get(r, c) reads the editor and Set(r, c, v) stores v in the model and in the
// editor; the model takes the editors' texts only when the edit is accepted.
// ChangeRows applies the same rule to a change of many rows at once. The live
// text is part of the document in every other way too: the view paints it,
// and an editor whose text differs from its cell makes the grid modified.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/Bar.h"
#include "ui/Canvas.h"
#include "ui/Ctrl.h"
#include "ui/GridModel.h"
#include "ui/Widgets.h"

namespace ui {

// A column's converter in the framework's set-up; this grid has no use for
// one (see GridCtrl's framework names that change nothing here).
class Convert {
public:
    virtual ~Convert() = default;
};

// Style bits passed to GridDisplay::PaintFixed.
enum GridStyle : dword {
    GD_READONLY = 8,  // the grid takes no input
};

// Paints one cell. The grid fills the cell with its plain background first,
// then calls Paint with the cell's colours (the cursor's cell has its own
// background), then draws the grid lines over it.
class GridDisplay {
public:
    virtual ~GridDisplay() = default;
    virtual void Paint(Canvas& w, int x, int y, int cx, int cy, const std::string& value, Color fg, Color bg);
    virtual void PaintFixed(Canvas& w, int x, int y, int cx, int cy, const std::string& value, dword style);
};

class GridCtrl : public Ctrl {
public:
    static constexpr int DefaultRowHeight = 26;
    static constexpr int HeaderHeight = 26;
    static constexpr Color PlainBackground{254, 254, 254};

    class ItemRect {
    public:
        ItemRect& Edit(EditField& editor);
        ItemRect& SetDisplay(GridDisplay& display);
        ItemRect& SetConvert(Convert&) { return *this; }  // changes nothing here
        GridCtrl* grid = nullptr;
        int column = 0;
    };

    GridCtrl();
    ~GridCtrl() override;

    // [SECTION] Columns
    // Every column here is shown and edited, so index changes nothing.
    ItemRect& AddColumn(const std::string& name, int width = 100, bool index = false);
    int GetColumnCount() const { return (int)columns.size(); }
    std::string GetColumnName(int c) const;
    // Header cell: row 0 is the header row; c counts data columns.
    void SetFixed(int r, int c, const std::string& text);

    // [SECTION] Rows, addressed in display order (0 = the first row below the header)
    int GetCount() const { return model.GetCount(); }
    // A cell that was never set reads "". While row r is being edited, the live editor text.
    std::string Get(int r, int c) const;
    // Get without a copy; the reference holds until the cell or its editor changes.
    const std::string& GetRef(int r, int c) const {
        if (r == editRow && r >= 0 && c >= 0 && c < (int)columns.size() && columns[c].editor)
            return columns[c].editor->GetText();
        return model.Get(r, c);
    }
    // On an existing row: stores the value (and the editor's text while r is
    // edited), repaints, does not mark modified. Past the last row: appends the
    // missing empty rows and marks the grid modified.
    void Set(int r, int c, const std::string& value);
    // The same, taking the value's bytes instead of copying them.
    void Set(int r, int c, std::string&& value);
    // Clears the grid (as Clear does) and takes these cells as its rows, given
    // row after row, one cell per column: one step and one repaint for a whole
    // file. Marks the grid modified when any row comes in, as appending does.
    void SetRows(std::vector<std::string>&& rowCells);
    // Runs change on the model as one step and repaints once. While it runs,
    // the edited row's cells hold the editors' live texts, so that the change
    // reads what Get reads. Afterwards an editor whose cell the change gave
    // another text shows that text, as Set would have made it; a cell that
    // still holds its editor's text gets its stored text back, since only
    // accepting the edit stores it (so storing exactly the live text counts as
    // no change). change must keep the rows where they are: it may append
    // rows, store cells and hide rows.
    void ChangeRows(const std::function<void(GridModel&)>& change);
    const GridModel& GetModel() const { return model; }
    void Clear(bool columns = false);  // every data row; header texts stay; modified mark untouched
    // Clears, then appends n empty rows (marks modified). Rows keep the grid's
    // height, so size changes nothing.
    void SetRowCount(int n, int size = -1);
    // n counts the header row: data row j is n = j + 1. Hiding a hidden row does nothing.
    void HideRow(int n, bool refresh = true);
    void ShowRows(bool refresh = false);  // repaints when a row was hidden, whatever refresh says
    bool IsHiddenRow(int r) const { return model.IsHidden(r); }  // r: data row
    int GetVisibleCount() const;
    // False suspends layout work (a hide only marks rows); true resumes it and repaints.
    void Ready(bool ready);

    // [SECTION] Cursor and editing
    int GetCurrentRow() const;  // -1 when there is none
    // Moves the cursor to (r, c) as the translator would (fires the row events).
    void SetCursor(int r, int c);
    bool IsEdit() const { return editRow >= 0; }
    int GetEditRow() const { return editRow; }
    // Opens the editor on the cursor's cell: every column's editor is loaded with
    // its cell of the row (Get/Set use them while the row is edited), the cursor
    // column's editor is shown over the cell and takes the focus. Moving the
    // cursor within the edited row moves the edit to the new cell.
    void DoEdit();
    bool DoEndEdit();  // accepts the edit in progress
    // Stores the editors' texts when accepting (marks modified only when one
    // differs from its cell), hides the editor and gives the focus back to the
    // grid when an editor had it. False when no edit was open. This grid edits
    // one row at a time and never adds a row for an edit, so the edit ended is
    // always all there is (doall) and no row is ever removed (remove_row).
    bool EndEdit(bool accept = true, bool doall = false, bool remove_row = true);

    // [SECTION] The grid's own commands (context menu)
    void SortByColumn(int c);  // header click: sorts by that column, toggling the direction on repeat
    // Edit, Move up, Move down | Copy, Cut, Paste, "Paste as" (Paste as rows, Paste
    // as cells; disabled with FixedPaste) | Insert, Append, Duplicate, Delete, each
    // by its option. Delete asks first when AskRemove is on; Duplicate puts a
    // copy of the cursor's row below it. The cursor follows a moved row.
    void ContextMenu(Bar& bar);

    // [SECTION] Options: each setter below changes what the grid does
    GridCtrl& Inserting(bool b) { return SetOption(&Options::inserting, b); }      // context menu: Insert
    GridCtrl& Appending(bool b) { return SetOption(&Options::appending, b); }      // context menu: Append
    GridCtrl& Duplicating(bool b) { return SetOption(&Options::duplicating, b); }  // context menu: Duplicate
    GridCtrl& Removing(bool b) { return SetOption(&Options::removing, b); }        // context menu: Delete
    GridCtrl& Moving(bool b) { return SetOption(&Options::moving, b); }            // context menu: Move up, Move down
    GridCtrl& Editing(bool b) { return SetOption(&Options::editing, b); }        // in-place editing; context menu: Edit
    GridCtrl& Clipboard(bool b) { return SetOption(&Options::clipboard, b); }    // context menu: Copy, Cut, Paste
    GridCtrl& ExtraPaste(bool b) { return SetOption(&Options::extraPaste, b); }  // context menu: "Paste as"
    GridCtrl& FixedPaste(bool b) { return SetOption(&Options::fixedPaste, b); }  // "Paste as" entries disabled
    GridCtrl& DrawFocus(bool b) { return SetOption(&Options::drawFocus, b); }    // focus rectangle on the cursor cell
    GridCtrl& AskRemove(bool b) { return SetOption(&Options::askRemove, b); }    // Delete asks first
    GridCtrl& ResizeColMode(int m) { return SetOption(&Options::resizeColMode, m); }  // 1: proportional widths
    GridCtrl& Sorting(bool b) { return SetOption(&Options::sorting, b); }             // a header click sorts
    GridCtrl& OneClickEdit(bool b) { return SetOption(&Options::oneClickEdit, b); }   // a click opens the editor
    GridCtrl& Searching(bool b) { return SetOption(&Options::searching, b); }         // the grid takes Ctrl+F
    // Tab at a row's last cell moves on to the next row; at the grid's last
    // cell it ends the edit, or appends a row with TabAddsRow.
    GridCtrl& TabChangesRow(bool b) { return SetOption(&Options::tabChangesRow, b); }
    GridCtrl& TabAddsRow(bool b) { return SetOption(&Options::tabAddsRow, b); }
    GridCtrl& EnterLikeTab(bool b) { return SetOption(&Options::enterLikeTab, b); }
    GridCtrl& SetDefaultRowHeight(int h) {
        rowHeight = h;
        return *this;
    }
    int GetRowHeight() const { return rowHeight; }

    // [SECTION] Framework names that change nothing here
    // The main window sets its grid up by the framework's names; this grid
    // accepts these and always behaves one way, whatever the argument: the cursor
    // marks one cell (SelectRow) and an edit opens one cell's editor (EditCell);
    // one row is selected at a time (MultiSelect) and one column sorts (MultiSorting);
    // columns keep their places (MovingCols), rows move only by Move up and Move
    // down (MovingRows, Dragging) and keep their height (ResizingRows); column
    // borders are dragged in the header row only (FullColResizing); a cell that
    // does not fit is clipped, with no pop-up (Popups); there is no tool bar for
    // Accepting, Canceling, Navigating and Closing to add buttons to; both scroll
    // bars always show (AutoHide); and a column shows and edits its cells' values
    // as they are (ItemRect::SetConvert takes a Convert, which does nothing).
    GridCtrl& SelectRow(bool) { return *this; }
    GridCtrl& EditCell() { return *this; }
    GridCtrl& MultiSelect(bool) { return *this; }
    GridCtrl& MultiSorting(bool) { return *this; }
    GridCtrl& MovingCols(bool) { return *this; }
    GridCtrl& MovingRows(bool) { return *this; }
    GridCtrl& Dragging(bool) { return *this; }
    GridCtrl& ResizingRows(bool) { return *this; }
    GridCtrl& FullColResizing(bool) { return *this; }
    GridCtrl& Popups(bool) { return *this; }
    GridCtrl& Accepting(bool) { return *this; }
    GridCtrl& Canceling(bool) { return *this; }
    GridCtrl& Navigating(bool) { return *this; }
    GridCtrl& Closing(bool) { return *this; }
    struct ScrollBar {
        ScrollBar& AutoHide(bool) { return *this; }
    };
    ScrollBar& HorzScroll() { return scrollBar; }
    ScrollBar& VertScroll() { return scrollBar; }

    // [SECTION] Modified mark and row events
    // The modified mark is the model's, and an open editor whose text differs
    // from its stored cell counts as a change not yet saved. ClearModify (the
    // document as it stands is saved) therefore stores the open editors' texts
    // in their cells first; the edit stays open.
    void SetModify() override { model.SetModify(); }
    void ClearModify() override;
    bool IsModified() const override { return model.IsModified() || EditorsChanged(); }

    std::function<void()> WhenBeforeChangeRow;
    std::function<void()> WhenChangeRow;

    // [SECTION] View: the backend's surface calls these. Refresh() on the peer means:
    // repaint, and read GetTotalSize/GetScroll again for the scroll bars.
    void Paint(Canvas& w);  // paints the visible rows only, in surface coordinates
    void LeftDown(int x, int y, dword keyflags);
    void LeftDouble(int x, int y, dword keyflags);
    void LeftDrag(int x, int y);  // column border dragging
    void LeftUp(int x, int y);
    void RightDown(int x, int y);  // opens the context menu through the backend
    void MouseWheel(int delta);    // in rows; negative scrolls up
    bool Key(dword key, int count) override;
    void Layout() override;
    // Scrolling, in pixels; the view is the surface's size without scroll bars.
    Size GetTotalSize() const;  // all columns and all visible rows plus the header
    Point GetScroll() const { return scroll; }
    void SetScroll(int x, int y);  // clamped
    // The backend's surface size. Until a backend sets it, the view is the
    // control's whole size (Layout keeps it so).
    void SetViewSize(Size sz);
    Size GetViewSize() const { return viewSize; }
    Rect GetCellRect(int r, int c) const;  // in surface coordinates (scroll applied)

protected:
    void ChildRemoved(Ctrl* child) override;

private:
    struct Column {
        std::string name, header;
        int width = 100;
        double share = 0;  // part of the total width (proportional resizing)
        EditField* editor = nullptr;
        GridDisplay* display = nullptr;
        ItemRect item;
    };
    // What the context menu's entries run.
    bool MoveRowUp();
    bool MoveRowDown();
    void CopyRow();
    void CutRow();
    void PasteRow();
    void InsertRow();
    void AppendRow();
    void DuplicateRow();
    void RemoveRow();
    GridDisplay* GetDisplay(int c) const;
    template <class Value>
    void SetValue(int r, int c, Value&& value);
    bool MoveRow(int by);
    bool EditorsChanged() const;  // an open editor's text differs from its cell
    bool StoreEditors(int r);     // stores the editors' texts in row r; true when one changed a cell
    void AppendRows(int count);
    const std::vector<int>& Visible() const { return model.Visible(); }
    int VisibleIndex(int r) const { return model.VisibleIndex(r); }
    int RowCount() const { return model.GetCount(); }
    int ColumnX(int c) const;  // left edge without scrolling
    // Hit test: -1 for the header row or outside.
    bool CellAt(int x, int y, int& r, int& c) const;
    void ScrollIntoView(int r);
    // After a change of rows or of the view: ends an edit whose row was hidden,
    // keeps the scroll and the editor in place and repaints.
    void Repaint();
    void MoveCursor(int r, int c, bool byUser);
    bool MoveByRows(int delta);
    bool TabMove(bool forward);
    bool StartEditWith(dword key);
    void PlaceEditor();
    bool ResumeEdit(dword key, int count);
    void HideEditors();
    bool FocusInside() const;
    void ClampScroll();
    void FitColumns();
    void ComputeShares();
    int BorderAt(int x) const;
    template <class F>
    void ForEachShownColumn(F paint) const;
    void PaintRows(Canvas& w);
    void PaintHeader(Canvas& w);
    int PageRows() const;

    std::deque<Column> columns;  // deque: ItemRect references stay valid
    GridModel model;
    bool ready = true;
    int cursorRow = -1, cursorCol = -1;
    int lastAppended = -1;  // the current row until the cursor moves
    int editRow = -1, editCol = -1;
    int sortCol = -1;
    bool sortDescending = false;
    Point scroll;
    Size viewSize;
    bool viewFromSurface = false;
    void ApplyViewSize(Size sz);
    int dragColumn = -1, dragStartX = 0;
    std::vector<int> dragWidths;
    ScrollBar scrollBar;
    int rowHeight = DefaultRowHeight;

    // What the option setters set.
    struct Options {
        bool inserting = false, appending = false, duplicating = false, removing = false, moving = false;
        bool editing = false, clipboard = false, extraPaste = false, fixedPaste = false, drawFocus = false;
        bool askRemove = false, sorting = true, oneClickEdit = false, searching = false;
        bool tabChangesRow = false, tabAddsRow = false, enterLikeTab = false;
        int resizeColMode = 0;
    };
    Options options;
    template <class T>
    GridCtrl& SetOption(T Options::*option, T value) {
        options.*option = value;
        return *this;
    }
};

}  // namespace ui
