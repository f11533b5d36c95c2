// The grid control's columns, its side of the model (cell access with the edit
// rule, bulk changes), the cursor, in-place editing and the row commands.
#include "ui/GridCtrl.h"

#include <algorithm>
#include <utility>

#include "base/Translate.h"
#include "ui/Backend.h"
#include "ui/Prompt.h"

namespace ui {

namespace {

// The texts of the grid's own commands, registered so that --export-tr lists them.
const char* const kEditText = base::RegisterInterfaceText("Edit");
const char* const kMoveUpText = base::RegisterInterfaceText("Move up");
const char* const kMoveDownText = base::RegisterInterfaceText("Move down");
const char* const kCopyText = base::RegisterInterfaceText("Copy");
const char* const kCutText = base::RegisterInterfaceText("Cut");
const char* const kPasteText = base::RegisterInterfaceText("Paste");
const char* const kPasteAsText = base::RegisterInterfaceText("Paste as");
const char* const kPasteAsRowsText = base::RegisterInterfaceText("Paste as rows");
const char* const kPasteAsCellsText = base::RegisterInterfaceText("Paste as cells");
const char* const kInsertText = base::RegisterInterfaceText("Insert");
const char* const kAppendText = base::RegisterInterfaceText("Append");
const char* const kDuplicateText = base::RegisterInterfaceText("Duplicate");
const char* const kDeleteText = base::RegisterInterfaceText("Delete");
// RemoveProw replaces the %s at run time with the translated kDeleteWhat.
const char* const kDeleteQuestion = base::RegisterInterfaceText("Do you really want to delete selected %s ?");
const char* const kDeleteWhat = base::RegisterInterfaceText("row");

}  // namespace

// [SECTION] Columns

GridCtrl::ItemRect& GridCtrl::ItemRect::Edit(EditField& editor) {
    // The editor becomes a child of the grid and stays hidden until DoEdit shows it; ChildRemoved
    // clears this pointer when the child goes.
    grid->AddChild(&editor);
    editor.Hide();
    grid->columns[column].editor = &editor;
    return *this;
}

GridCtrl::ItemRect& GridCtrl::ItemRect::SetDisplay(GridDisplay& display) {
    grid->columns[column].display = &display;
    grid->Refresh();
    return *this;
}

GridCtrl::GridCtrl() { WantFocus(); }

GridCtrl::~GridCtrl() = default;

GridCtrl::ItemRect& GridCtrl::AddColumn(const std::string& name, int width, bool) {
    Column& col = columns.emplace_back();
    col.name = col.header = name;
    // A width below 1 becomes 1, so while any column exists the total in ComputeShares is positive
    // and every column has a share.
    col.width = std::max(1, width);
    col.item.grid = this;
    col.item.column = (int)columns.size() - 1;
    // The model's column count only grows here, since the model may already hold more columns than
    // the grid shows.
    model.SetColumnCount(std::max(model.GetColumnCount(), (int)columns.size()));
    ComputeShares();
    // Mode 1 spreads the view width over the columns by the shares just computed.
    if (options.resizeColMode == 1)
        FitColumns();
    Refresh();
    return col.item;
}

std::string GridCtrl::GetColumnName(int c) const {
    return c >= 0 && c < (int)columns.size() ? columns[c].header : std::string();
}

void GridCtrl::SetFixed(int r, int c, const std::string& text) {
    // Only the header row, r = 0, has fixed cells; any other r and any column out of range are
    // ignored.
    if (r != 0 || c < 0 || c >= (int)columns.size())
        return;
    columns[c].header = text;
    Refresh();
}

void GridCtrl::ChildRemoved(Ctrl* child) {
    for (int c = 0; c < (int)columns.size(); ++c)
        if (columns[c].editor == child) {
            // An edit open in the removed editor's column ends without storing anything.
            if (editCol == c)
                editRow = editCol = -1;
            columns[c].editor = nullptr;
        }
    if (IsEdit() && !columns[editCol].editor)
        editRow = editCol = -1;
}

GridDisplay* GridCtrl::GetDisplay(int c) const {
    // One shared default display serves every column without its own, and any c out of range.
    static GridDisplay standard;
    if (c < 0 || c >= (int)columns.size() || !columns[c].display)
        return &standard;
    return columns[c].display;
}

void GridCtrl::ComputeShares() {
    double total = 0;
    for (const Column& col : columns)
        total += col.width;
    for (Column& col : columns)
        col.share = total > 0 ? col.width / total : 0;
}

// [SECTION] Rows

std::string GridCtrl::Get(int r, int c) const { return GetRef(r, c); }

template <class Value>
void GridCtrl::SetValue(int r, int c, Value&& value) {
    // Negative indices are ignored; a row past the end appends the missing rows first, e.g. r = 5
    // on 3 rows appends 6 - 3 = 3 rows.
    if (r < 0 || c < 0)
        return;
    if (r >= RowCount())
        AppendRows(r + 1 - RowCount());
    std::string& cell = model.Cell(r, c);
    cell = std::forward<Value>(value);
    // While row r is edited its editor gets the same text, so GetRef goes on reading what was set.
    if (r == editRow && c < (int)columns.size() && columns[c].editor)
        columns[c].editor->SetText(cell);
    Refresh();
}

void GridCtrl::Set(int r, int c, const std::string& value) { SetValue(r, c, value); }

void GridCtrl::Set(int r, int c, std::string&& value) { SetValue(r, c, std::move(value)); }

void GridCtrl::AppendRows(int count) {
    if (count <= 0)
        return;
    model.AppendRows(count);
    // The newest row becomes the current row (GetCurrentRow) until the cursor is moved by the
    // user.
    lastAppended = RowCount() - 1;
}

void GridCtrl::SetRows(std::vector<std::string>&& rowCells) {
    // Clear ends any edit and resets the cursor, sorting and scroll before the model takes the new
    // cells.
    Clear();
    model.SetRows(std::move(rowCells));
    if (RowCount() > 0)
        lastAppended = RowCount() - 1;
    Repaint();
}

void GridCtrl::ChangeRows(const std::function<void(GridModel&)>& change) {
    // The edited row lends its editors' live texts to the model for the change.
    const int r = editRow;
    // stored keeps each cell's saved text; lent is what the change reads, either the editor's live
    // text or, for a column without an editor, the saved text.
    std::vector<std::string> stored, lent;
    if (r >= 0)
        for (int c = 0; c < (int)columns.size(); c++) {
            EditField* editor = columns[c].editor;
            stored.push_back(model.Get(r, c));
            lent.push_back(editor ? editor->GetText() : stored.back());
            if (editor)
                model.Cell(r, c) = lent.back();
        }
    // A grown row count means rows were appended, and the last of them becomes the current row.
    const int before = RowCount();
    change(model);
    if (RowCount() > before)
        lastAppended = RowCount() - 1;
    // A cell still equal to its lent text gets its saved text back, because only accepting the
    // edit stores it; any other text was written by change, stays in the model and is shown in the
    // editor.
    if (r >= 0 && r < RowCount())
        for (int c = 0; c < (int)columns.size(); c++) {
            EditField* editor = columns[c].editor;
            if (!editor)
                continue;
            if (model.Get(r, c) == lent[c])
                model.Cell(r, c) = std::move(stored[c]);
            else
                editor->SetText(model.Get(r, c));
        }
    Repaint();
}

void GridCtrl::Clear(bool clearColumns) {
    // An open edit is discarded before the rows it refers to vanish.
    EndEdit(false);
    model.Clear();
    cursorRow = cursorCol = -1;
    lastAppended = -1;
    sortCol = -1;
    sortDescending = false;
    scroll = {};
    if (clearColumns) {
        columns.clear();
        model.SetColumnCount(0);
        // A copy of the child list is walked because RemoveChild changes the list.
        for (Ctrl* child : std::vector<Ctrl*>(GetChildren()))
            RemoveChild(child);
    }
    Refresh();
}

void GridCtrl::SetRowCount(int n, int) {
    Clear();
    AppendRows(n);
    Refresh();
}

void GridCtrl::HideRow(int n, bool refresh) {
    // n counts the header row, so n = 1 hides data row 0.
    int r = n - 1;
    if (r < 0 || r >= RowCount() || model.IsHidden(r))
        return;
    model.HideRow(r);
    // While the grid is not ready, only the model marks the row; Ready(true) repaints later.
    if (refresh && ready)
        Refresh();
}

void GridCtrl::ShowRows(bool) {
    // The model's ShowRows reports whether any row was hidden; only then does the grid repaint.
    if (model.ShowRows())
        Repaint();
}

int GridCtrl::GetVisibleCount() const { return (int)Visible().size(); }

void GridCtrl::Ready(bool b) {
    ready = b;
    if (b)
        Repaint();
}

void GridCtrl::Repaint() {
    // An edit whose row was hidden is accepted and closed before the scroll is clamped and the
    // editor placed.
    if (IsEdit() && IsHiddenRow(editRow))
        EndEdit(true);
    ClampScroll();
    PlaceEditor();
    Refresh();
}

// [SECTION] Cursor

int GridCtrl::GetCurrentRow() const {
    // A freshly appended row takes precedence over the cursor; a cursor move by the user clears
    // it.
    if (lastAppended >= 0 && lastAppended < RowCount())
        return lastAppended;
    return cursorRow >= 0 && cursorRow < RowCount() ? cursorRow : -1;
}

void GridCtrl::SetCursor(int r, int c) { MoveCursor(r, c, true); }

void GridCtrl::MoveCursor(int r, int c, bool byUser) {
    if (r < 0 || r >= RowCount() || c < 0 || c >= (int)columns.size())
        return;
    if (byUser)
        lastAppended = -1;
    // On a row change WhenBeforeChangeRow runs first and may end the edit itself; the grid then
    // closes any edit still open, moves the cursor and fires WhenChangeRow last.
    if (r != cursorRow) {
        if (WhenBeforeChangeRow)
            WhenBeforeChangeRow();
        EndEdit(true);  // the grid's own handling when the handler left the edit open
        cursorRow = r;
        cursorCol = c;
        ScrollIntoView(r);
        Refresh();
        if (WhenChangeRow)
            WhenChangeRow();
        return;
    }
    // Within the same row only the column changes; an open edit moves to the new cell when it has
    // an editor and is accepted otherwise.
    if (c == cursorCol)
        return;
    cursorCol = c;
    if (IsEdit()) {
        // Within the edited row the edit goes on in the new cell.
        if (options.editing && columns[c].editor)
            DoEdit();
        else
            EndEdit(true);
    }
    ScrollIntoView(r);
    Refresh();
}

// [SECTION] Editing

void GridCtrl::DoEdit() {
    // A disabled grid, a hidden row or a column without an editor gets no edit.
    if (!options.editing || !IsEnabled())
        return;
    int r = cursorRow, c = cursorCol;
    if (r < 0 || r >= RowCount() || c < 0 || c >= (int)columns.size() || model.IsHidden(r))
        return;
    EditField* editor = columns[c].editor;
    if (!editor)
        return;
    // Opening the edit on another row first accepts the old row's edit.
    if (IsEdit() && editRow != r)
        EndEdit(true);
    // The editors are loaded only when a new row's edit starts, so moving between cells of the
    // edited row keeps their live texts.
    if (!IsEdit()) {
        editRow = r;
        for (int i = 0; i < (int)columns.size(); ++i)
            if (columns[i].editor)
                columns[i].editor->SetText(model.Get(r, i));
    }
    editCol = c;
    // Only the cursor column's editor stays visible.
    for (Column& col : columns)
        if (col.editor && col.editor != editor)
            col.editor->Hide();
    ScrollIntoView(r);
    PlaceEditor();
    editor->Show();
    editor->SetFocus();
    Refresh();
}

bool GridCtrl::DoEndEdit() { return EndEdit(true); }

bool GridCtrl::EndEdit(bool accept, bool, bool) {
    if (!IsEdit())
        return false;
    int r = editRow;
    // The edit is marked closed before storing, so GetRef reads the model again and a second
    // EndEdit returns false.
    editRow = editCol = -1;
    if (accept && StoreEditors(r))
        SetModify();
    // When the focus was inside the grid, the grid takes it back before the editors hide.
    if (FocusInside() && !HasFocus())
        SetFocus();
    HideEditors();
    Refresh();
    return true;
}

bool GridCtrl::EditorsChanged() const {
    if (!IsEdit())
        return false;
    for (int c = 0; c < (int)columns.size(); ++c)
        if (columns[c].editor && columns[c].editor->GetText() != model.Get(editRow, c))
            return true;
    return false;
}

bool GridCtrl::StoreEditors(int r) {
    bool changed = false;
    for (int c = 0; c < (int)columns.size(); ++c) {
        EditField* editor = columns[c].editor;
        if (editor && editor->GetText() != model.Get(r, c)) {
            model.Cell(r, c) = editor->GetText();
            changed = true;
        }
    }
    return changed;
}

void GridCtrl::ClearModify() {
    // The open editors' texts are stored so that IsModified becomes false; the edit itself stays
    // open.
    if (IsEdit())
        StoreEditors(editRow);
    model.ClearModify();
}

void GridCtrl::HideEditors() {
    for (Column& col : columns)
        if (col.editor)
            col.editor->Hide();
}

bool GridCtrl::FocusInside() const {
    Ctrl* f = GetFocusCtrl();
    // Counts the grid itself and its direct children only.
    return f && (f == this || f->GetParent() == this);
}

void GridCtrl::PlaceEditor() {
    if (!IsEdit())
        return;
    // Over the cell without its grid lines, clipped to the data area so that a
    // cell partly scrolled away leaves no editor over the header or outside the
    // view. A cell wholly out of view hides its editor, and the grid keeps the
    // focus meanwhile, so that no key changes a row the translator cannot see.
    EditField& editor = *columns[editCol].editor;
    Rect rc = GetCellRect(editRow, editCol);
    // The -1 leaves out the cell's right and bottom grid lines; e.g. a cell at y = 10, height 26,
    // under the 26-pixel header gives y0 = 26 and y1 = 35, a 9-pixel editor.
    int x0 = std::max(rc.x, 0), x1 = std::min(rc.Right() - 1, viewSize.cx);
    int y0 = std::max(rc.y, (int)HeaderHeight), y1 = std::min(rc.Bottom() - 1, viewSize.cy);
    bool inView = x1 > x0 && y1 > y0;
    if (inView)
        editor.SetRect(x0, y0, x1 - x0, y1 - y0);
    bool hadFocus = editor.HasFocus();
    editor.Show(inView);
    // An editor hidden while it had the focus passes the focus to the grid, from which ResumeEdit
    // later hands it back.
    if (hadFocus && !inView)
        SetFocus();
}

// A key that edits text, typed while the grid holds the focus of an edit
// scrolled out of view: the edited cell comes back into view and its editor
// takes the key, with its caret and selection where the translator left them.
bool GridCtrl::ResumeEdit(dword key, int count) {
    EditField& editor = *columns[editCol].editor;
    int low, high, cursor = editor.GetCursor();
    // The anchor is the selection end away from the caret, so a selection made backwards comes
    // back with the same direction; without a selection the anchor is the caret.
    int anchor = editor.GetSelection(low, high) ? (cursor == low ? high : low) : cursor;
    ScrollIntoView(editRow);
    editor.SetFocus();
    editor.SetSelection(anchor, cursor);
    return editor.Key(key, count);
}

// [SECTION] Sorting

void GridCtrl::SortByColumn(int c) {
    if (c < 0 || c >= (int)columns.size())
        return;
    EndEdit(true);
    // A repeated click on the same column flips the direction; a different column starts
    // ascending.
    sortDescending = sortCol == c ? !sortDescending : false;
    sortCol = c;
    // moved maps each old row index to its new one, so the cursor and the appended row follow
    // their rows through the sort.
    std::vector<int> moved = model.SortByColumn(c, sortDescending);
    if (cursorRow >= 0 && cursorRow < (int)moved.size())
        cursorRow = moved[cursorRow];
    if (lastAppended >= 0 && lastAppended < (int)moved.size())
        lastAppended = moved[lastAppended];
    Refresh();
}

// [SECTION] Row commands

bool GridCtrl::MoveRowUp() { return MoveRow(-1); }

bool GridCtrl::MoveRowDown() { return MoveRow(1); }

// Swaps the cursor's row with its neighbour by (-1 or 1); the cursor follows it.
bool GridCtrl::MoveRow(int by) {
    int r = cursorRow, to = cursorRow + by;
    // Fails with no cursor, at the top for -1 and at the bottom for 1.
    if (r < 0 || to < 0 || to >= RowCount())
        return false;
    EndEdit(true);
    model.MoveRow(r, to);
    cursorRow = to;
    lastAppended = -1;
    ScrollIntoView(cursorRow);
    Refresh();
    return true;
}

void GridCtrl::CopyRow() {
    int r = cursorRow;
    if (r < 0 || r >= RowCount())
        return;
    std::string text;
    for (int c = 0; c < (int)columns.size(); ++c) {
        // Cells are joined by tabs in column order, the layout PasteRow splits again.
        if (c)
            text += '\t';
        text += Get(r, c);
    }
    GetBackend().SetClipboard(text);
}

void GridCtrl::CutRow() {
    int r = cursorRow;
    if (r < 0 || r >= RowCount())
        return;
    CopyRow();
    // Set on an existing row does not mark the grid modified, so CutRow does it afterwards.
    for (int c = 0; c < (int)columns.size(); ++c)
        Set(r, c, std::string());
    SetModify();
}

void GridCtrl::PasteRow() {
    int r = cursorRow;
    if (r < 0 || r >= RowCount())
        return;
    std::string text = GetBackend().GetClipboard();
    size_t start = 0;
    bool any = false;
    // Each line of the text fills one row from the cursor row on; no row is added.
    for (int row = r; row < RowCount() && start < text.size(); ++row) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // A CRLF line end loses its '\r' here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t fieldStart = 0;
        for (int c = 0; c < (int)columns.size(); ++c) {
            size_t tab = line.find('\t', fieldStart);
            // A line with fewer fields fills only the first columns and one with more drops the
            // extras; e.g. "a\tb" on three columns sets columns 0 and 1, and an empty line sets
            // column 0 to "".
            Set(row, c, line.substr(fieldStart, tab == std::string::npos ? std::string::npos : tab - fieldStart));
            any = true;
            if (tab == std::string::npos)
                break;
            fieldStart = tab + 1;
        }
        // A text ending in '\n' stops here, since start then equals its size.
        start = end + 1;
    }
    if (any)
        SetModify();
}

void GridCtrl::InsertRow() {
    // With no valid cursor the new row goes in at the top.
    int r = cursorRow >= 0 && cursorRow < RowCount() ? cursorRow : 0;
    if (WhenBeforeChangeRow)
        WhenBeforeChangeRow();
    EndEdit(true);
    model.InsertRow(r);
    cursorRow = r;
    // The column is raised to at least 0 so the new row gets a cursor cell.
    cursorCol = std::max(0, cursorCol);
    lastAppended = -1;
    ScrollIntoView(r);
    Refresh();
    if (WhenChangeRow)
        WhenChangeRow();
}

void GridCtrl::AppendRow() {
    EndEdit(true);
    AppendRows(1);
    // MoveCursor fires the row events, moves the cursor to the new last row and clears
    // lastAppended.
    MoveCursor(RowCount() - 1, std::max(0, cursorCol), true);
}

void GridCtrl::DuplicateRow() {
    int r = cursorRow;
    if (r < 0 || r >= RowCount())
        return;
    EndEdit(true);
    model.DuplicateRow(r);
    // The copy lands at r + 1, and the cursor moves onto it.
    MoveCursor(r + 1, std::max(0, cursorCol), true);
}

void GridCtrl::RemoveRow() {
    int r = cursorRow;
    if (r < 0 || r >= RowCount())
        return;
    if (options.askRemove) {
        std::string question = base::t_(kDeleteQuestion);
        size_t at = question.find("%s");
        if (at != std::string::npos)
            question.replace(at, 2, base::t_(kDeleteWhat));
        // Any answer other than 1 cancels the delete.
        if (PromptYesNo(DeQtf(question)) != 1)
            return;
    }
    // The edit is discarded, not stored, since its row is about to go.
    EndEdit(false);
    model.RemoveRow(r);
    // lastAppended follows the removal: cleared when it was the removed row, shifted down by one
    // when it was below it.
    if (lastAppended == r)
        lastAppended = -1;
    else if (lastAppended > r)
        --lastAppended;
    // The cursor stays at r or moves to the new last row, and an empty grid has none; e.g.
    // removing row 4 of 5 leaves the cursor at 3.
    cursorRow = RowCount() == 0 ? -1 : std::min(r, RowCount() - 1);
    if (cursorRow < 0)
        cursorCol = -1;
    ClampScroll();
    Refresh();
    if (cursorRow >= 0 && WhenChangeRow)
        WhenChangeRow();
}

void GridCtrl::ContextMenu(Bar& bar) {
    bool hasRow = cursorRow >= 0 && cursorRow < RowCount();
    bool hasEditor = hasRow && cursorCol >= 0 && cursorCol < (int)columns.size() && columns[cursorCol].editor;
    if (options.editing)
        bar.Add(hasEditor, base::t_(kEditText), [this] { DoEdit(); });
    if (options.moving) {
        bar.Add(hasRow && cursorRow > 0, base::t_(kMoveUpText), [this] { MoveRowUp(); });
        bar.Add(hasRow && cursorRow + 1 < RowCount(), base::t_(kMoveDownText), [this] { MoveRowDown(); });
    }
    if (options.clipboard) {
        // A separator goes only between groups, never at the top of the menu.
        if (!bar.IsEmpty())
            bar.Separator();
        bar.Add(hasRow, base::t_(kCopyText), [this] { CopyRow(); });
        bar.Add(hasRow, base::t_(kCutText), [this] { CutRow(); });
        bar.Add(hasRow, base::t_(kPasteText), [this] { PasteRow(); });
        if (options.extraPaste) {
            // FixedPaste disables both "Paste as" entries, and both of them run the same PasteRow.
            bool enabled = hasRow && !options.fixedPaste;
            bar.Sub(base::t_(kPasteAsText), [this, enabled](Bar& sub) {
                sub.Add(enabled, base::t_(kPasteAsRowsText), [this] { PasteRow(); });
                sub.Add(enabled, base::t_(kPasteAsCellsText), [this] { PasteRow(); });
            });
        }
    }
    if (options.inserting || options.appending || options.duplicating || options.removing) {
        if (!bar.IsEmpty())
            bar.Separator();
        if (options.inserting)
            bar.Add(base::t_(kInsertText), [this] { InsertRow(); });
        if (options.appending)
            bar.Add(base::t_(kAppendText), [this] { AppendRow(); });
        if (options.duplicating)
            bar.Add(hasRow, base::t_(kDuplicateText), [this] { DuplicateRow(); });
        if (options.removing)
            bar.Add(hasRow, base::t_(kDeleteText), [this] { RemoveRow(); });
    }
}

}  // namespace ui
