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
// ChangeRows applies the same rule to a change of many rows at once.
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

// A column's converter in the framework's set-up. This grid always shows and
// edits a cell's value as it is, so a Convert has nothing to override.
class Convert {
public:
    virtual ~Convert() = default;
};

// Style bits passed to GridDisplay::Paint.
enum GridStyle : dword {
    GD_CURSOR = 1,  // the cursor cell
    GD_SELECT = 2,  // a selected cell
    GD_FOCUS = 4,   // the grid has the focus
    GD_READONLY = 8,
    GD_EVEN = 16,  // an even row (for striping)
};

// Paints one cell. The grid fills the cell with its plain background first,
// then calls Paint, then draws the grid lines over it.
class GridDisplay {
public:
    virtual ~GridDisplay() = default;
    virtual void Paint(Canvas& w, int x, int y, int cx, int cy, const std::string& value, dword style, Color& fg,
                       Color& bg, bool found, int fs, int fe);
    virtual void PaintFixed(Canvas& w, int x, int y, int cx, int cy, const std::string& value, dword style);
};

// A scroll bar of the grid. Both backends always show both of the grid's
// scroll bars, so there is nothing for AutoHide to hide.
class ScrollBar {
public:
    ScrollBar& AutoHide(bool) { return *this; }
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
        ItemRect& SetConvert(Convert&) { return *this; }  // values are shown as they are
        GridCtrl* grid = nullptr;
        int column = 0;
    };

    GridCtrl();
    ~GridCtrl() override;

    // [SECTION] Columns
    ItemRect& AddColumn(const std::string& name, int width = 100, bool index = false);
    int GetColumnCount() const { return (int)columns.size(); }
    std::string GetColumnName(int c) const;
    // Header cell: row 0 is the header row; c counts data columns.
    void SetFixed(int r, int c, const std::string& text);
    int GetColumnWidth(int c) const;
    void SetColumnWidth(int c, int width);
    EditField* GetEditor(int c) const;
    GridDisplay* GetDisplay(int c) const;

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
    void Clear(bool columns = false);        // every data row; header texts stay; modified mark untouched
    void SetRowCount(int n, int size = -1);  // clears, then appends n empty rows (marks modified)
    // n counts the header row: data row j is n = j + 1. Hiding a hidden row does nothing.
    void HideRow(int n, bool refresh = true);
    void ShowRows(bool refresh = false);
    bool IsHiddenRow(int r) const { return model.IsHidden(r); }  // r: data row
    int GetVisibleCount() const;
    void Ready(bool ready);
    void Repaint(bool recalcCols = false, bool recalcRows = false);

    // [SECTION] Cursor and editing
    int GetCurrentRow() const;  // -1 when there is none
    int GetCursorColumn() const { return cursorCol; }
    // Moves the cursor to (r, c) as the translator would (fires the row events).
    void SetCursor(int r, int c);
    bool IsEdit() const { return editRow >= 0; }
    int GetEditRow() const { return editRow; }
    int GetEditColumn() const { return editCol; }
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
    int GetSortColumn() const { return sortCol; }
    bool MoveRowUp();
    bool MoveRowDown();
    void CopyRow();
    void CutRow();
    void PasteRow();
    void InsertRow();
    void AppendRow();
    void DuplicateRow();  // a copy of the cursor's row below it; the cursor follows
    void RemoveRow();     // asks first when AskRemove is on
    // Edit, Move up, Move down | Copy, Cut, Paste, "Paste as" (Paste as rows, Paste
    // as cells; disabled with FixedPaste) | Insert, Append, Duplicate, Delete, each
    // by its option.
    void ContextMenu(Bar& bar);

    // [SECTION] Options (the framework's setters)
    // These change what the grid does.
    GridCtrl& Inserting(bool b) {
        inserting = b;
        return *this;
    }  // context menu: Insert
    GridCtrl& Appending(bool b) {
        appending = b;
        return *this;
    }  // context menu: Append
    GridCtrl& Duplicating(bool b) {
        duplicating = b;
        return *this;
    }  // context menu: Duplicate
    GridCtrl& Removing(bool b) {
        removing = b;
        return *this;
    }  // context menu: Delete
    GridCtrl& Moving(bool b) {
        moving = b;
        return *this;
    }  // context menu: Move up, Move down
    GridCtrl& Editing(bool b) {
        editing = b;
        return *this;
    }  // in-place editing; context menu: Edit
    GridCtrl& Clipboard(bool b) {
        clipboard = b;
        return *this;
    }  // context menu: Copy, Cut, Paste
    GridCtrl& ExtraPaste(bool b) {
        extraPaste = b;
        return *this;
    }  // context menu: "Paste as"
    GridCtrl& FixedPaste(bool b) {
        fixedPaste = b;
        return *this;
    }  // "Paste as" entries disabled
    GridCtrl& DrawFocus(bool b) {
        drawFocus = b;
        return *this;
    }  // focus rectangle on the cursor cell
    GridCtrl& AskRemove(bool b) {
        askRemove = b;
        return *this;
    }  // Delete asks first
    GridCtrl& ResizeColMode(int m) {
        resizeColMode = m;
        return *this;
    }  // 1: proportional widths
    GridCtrl& Sorting(bool b) {
        sorting = b;
        return *this;
    }  // a header click sorts
    GridCtrl& OneClickEdit(bool b) {
        oneClickEdit = b;
        return *this;
    }
    GridCtrl& Searching(bool b) {
        searching = b;
        return *this;
    }  // the grid takes Ctrl+F
    GridCtrl& TabChangesRow(bool b) {
        tabChangesRow = b;
        return *this;
    }
    GridCtrl& TabAddsRow(bool b) {
        tabAddsRow = b;
        return *this;
    }
    GridCtrl& EnterLikeTab(bool b) {
        enterLikeTab = b;
        return *this;
    }
    GridCtrl& SetDefaultRowHeight(int h) {
        rowHeight = h;
        return *this;
    }
    // This grid always behaves one way here, whatever the argument: the cursor
    // marks one cell (SelectRow) and an edit opens one cell's editor (EditCell);
    // one row is selected at a time (MultiSelect) and one column sorts (MultiSorting);
    // columns keep their places (MovingCols), rows move only by Move up and Move
    // down (MovingRows, Dragging) and keep their height (ResizingRows); column
    // borders are dragged in the header row only (FullColResizing); a cell that
    // does not fit is clipped, with no pop-up (Popups); and there is no tool bar
    // for Accepting, Canceling, Navigating and Closing to add buttons to.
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
    bool IsOneClickEdit() const { return oneClickEdit; }
    bool IsInserting() const { return inserting; }
    bool IsAppending() const { return appending; }
    bool IsRemoving() const { return removing; }
    bool IsEditing() const { return editing; }
    bool IsDrawFocus() const { return drawFocus; }
    bool IsSorting() const { return sorting; }
    bool IsSortDescending() const { return sortDescending; }
    int GetRowHeight() const { return rowHeight; }
    ScrollBar& HorzScroll() { return hscroll; }
    ScrollBar& VertScroll() { return vscroll; }

    // The modified mark is the model's.
    void SetModify() override { model.SetModify(); }
    void ClearModify() override { model.ClearModify(); }
    bool IsModified() const override { return model.IsModified(); }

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
    // Hit test: -1 for the header row or outside.
    bool CellAt(int x, int y, int& r, int& c) const;
    void ScrollIntoView(int r);

    // Clipboard text of the row commands (a test may read it).
    static std::string& ClipboardText();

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
    template <class Value>
    void SetValue(int r, int c, Value&& value);
    bool MoveRow(int by);
    void AppendRows(int count);
    const std::vector<int>& Visible() const { return model.Visible(); }
    int VisibleIndex(int r) const { return model.VisibleIndex(r); }
    int RowCount() const { return model.GetCount(); }
    int ColumnX(int c) const;  // left edge without scrolling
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
    ScrollBar hscroll, vscroll;
    int rowHeight = DefaultRowHeight;

    bool inserting = false, appending = false, duplicating = false, removing = false, moving = false, editing = false,
         clipboard = false, extraPaste = false, fixedPaste = false, drawFocus = false, askRemove = false,
         sorting = true, oneClickEdit = false, searching = false, tabChangesRow = false, tabAddsRow = false,
         enterLikeTab = false;
    int resizeColMode = 0;
};

}  // namespace ui
