// The grid's view: painting the visible rows, scrolling, mouse and keys.
#include <algorithm>
#include <cmath>

#include "ui/Backend.h"
#include "ui/GridCtrl.h"

namespace ui {

namespace {
constexpr Color TextColor{0, 0, 0};
constexpr Color CursorFocusBackground{182, 214, 250};
constexpr Color CursorBackground{222, 226, 232};
constexpr Color LineColor{218, 218, 218};
constexpr Color HeaderBackground{236, 236, 236};
constexpr Color HeaderLineColor{184, 184, 184};
constexpr Color SortArrowColor{90, 90, 90};
// TextMargin is the left inset of cell text, BorderGrip the distance in pixels either side of a
// column's right edge where a header press starts a resize, and MinColumnWidth the smallest width
// a drag leaves.
constexpr int TextMargin = 4;
constexpr int BorderGrip = 3;
constexpr int MinColumnWidth = 16;
}  // namespace

// [SECTION] Cell displays

void GridDisplay::Paint(Canvas& w, int x, int y, int cx, int cy, const std::string& value, Color fg, Color bg) {
    // The background covers the whole cell first; an empty value paints only the background.
    w.FillRect({x, y, cx, cy}, bg);
    if (value.empty())
        return;
    // Centres the text vertically; the clip rect leaves one pixel at each side so the text stays
    // off the grid lines.
    int ty = y + (cy - w.GetFontHeight()) / 2;
    w.DrawText(x + TextMargin, ty, value, fg, {x + 1, y, std::max(0, cx - 2), cy});
}

// A read-only header is the one of a grid that takes no input.
void GridDisplay::PaintFixed(Canvas& w, int x, int y, int cx, int cy, const std::string& value, dword style) {
    w.FillRect({x, y, cx, cy}, HeaderBackground);
    int ty = y + (cy - w.GetFontHeight()) / 2;
    // Header text takes the disabled colour when style holds GD_READONLY, which PaintHeader passes
    // while the control is disabled.
    Color fg = style & GD_READONLY ? w.GetDisabledTextColor() : TextColor;
    w.DrawText(x + TextMargin, ty, value, fg, {x + 1, y, std::max(0, cx - 2), cy});
}

// [SECTION] Geometry and scrolling

int GridCtrl::ColumnX(int c) const {
    // Sums the widths of the columns left of c; a c at or past the end gives the total width,
    // which GetTotalSize uses.
    int x = 0;
    for (int i = 0; i < c && i < (int)columns.size(); ++i)
        x += columns[i].width;
    return x;
}

Size GridCtrl::GetTotalSize() const {
    // The height counts only visible rows, so hiding rows shrinks the scroll range.
    return {ColumnX((int)columns.size()), HeaderHeight + GetVisibleCount() * rowHeight};
}

void GridCtrl::ClampScroll() {
    Size total = GetTotalSize();
    // Each scroll offset stays between 0 and the amount the content exceeds the view; when the
    // content fits, the upper bound is 0.
    scroll.x = std::clamp(scroll.x, 0, std::max(0, total.cx - viewSize.cx));
    scroll.y = std::clamp(scroll.y, 0, std::max(0, total.cy - viewSize.cy));
}

void GridCtrl::SetScroll(int x, int y) {
    Point old = scroll;
    scroll = {x, y};
    ClampScroll();
    // No repaint or editor move when clamping leaves the position unchanged.
    if (scroll.x == old.x && scroll.y == old.y)
        return;
    PlaceEditor();
    Refresh();
}

void GridCtrl::SetViewSize(Size sz) {
    // Once the surface supplies a size, Layout stops applying the control's own size.
    viewFromSurface = true;
    ApplyViewSize(sz);
}

void GridCtrl::ApplyViewSize(Size sz) {
    if (sz == viewSize)
        return;
    viewSize = sz;
    // In resize mode 1 the columns are refitted before clamping, because their widths change the
    // total size.
    if (options.resizeColMode == 1)
        FitColumns();
    ClampScroll();
    PlaceEditor();
    Refresh();
}

void GridCtrl::Layout() {
    if (!viewFromSurface)
        ApplyViewSize(GetSize());
}

// Proportional widths: the columns share the view's width in their proportions.
void GridCtrl::FitColumns() {
    if (viewSize.cx <= 0 || columns.empty())
        return;
    // Right edges are rounded from cumulative shares, not each width alone, so rounding never
    // piles up: three shares of 1/3 over 100 px give edges 33, 67, 100 and widths 33, 34, 33.
    // max(1, ...) keeps every column at least one pixel wide.
    double acc = 0;
    int left = 0;
    for (Column& col : columns) {
        acc += col.share;
        int right = (int)std::lround(acc * viewSize.cx);
        col.width = std::max(1, right - left);
        left = right;
    }
}

Rect GridCtrl::GetCellRect(int r, int c) const {
    // A hidden or missing row has no visible index and yields an empty rect.
    int i = VisibleIndex(r);
    if (i < 0 || c < 0 || c >= (int)columns.size())
        return {};
    return {ColumnX(c) - scroll.x, HeaderHeight + i * rowHeight - scroll.y, columns[c].width, rowHeight};
}

bool GridCtrl::CellAt(int x, int y, int& r, int& c) const {
    r = c = -1;
    if (y < HeaderHeight || x < 0)
        return false;
    // The visible index comes from y in content coordinates; e.g. rowHeight 20, HeaderHeight 24,
    // scroll 30 and y 50 give (50-24+30)/20 = 2.
    int i = (y - HeaderHeight + scroll.y) / rowHeight;
    const auto& vis = Visible();
    if (i < 0 || i >= (int)vis.size())
        return false;
    int cx = x + scroll.x;
    // Left edges accumulate across columns; an x past the last column finds no cell.
    for (int k = 0, left = 0; k < (int)columns.size(); left += columns[k].width, ++k)
        if (cx >= left && cx < left + columns[k].width) {
            r = vis[i];
            c = k;
            return true;
        }
    return false;
}

void GridCtrl::ScrollIntoView(int r) {
    int i = VisibleIndex(r);
    // Rows show only in the area below the header.
    int dataHeight = viewSize.cy - HeaderHeight;
    if (i < 0 || dataHeight <= 0)
        return;
    int top = i * rowHeight;
    int y = scroll.y;
    // Scrolls up just enough to show the row's top, or down until its bottom meets the view's
    // bottom; e.g. top 200, rowHeight 20, dataHeight 150 and scroll 0 give y 70.
    if (top < y)
        y = top;
    else if (top + rowHeight > y + dataHeight)
        y = top + rowHeight - dataHeight;
    int x = scroll.x;
    // The left edge is applied after the right one, so a column wider than the view shows its left
    // side.
    if (cursorCol >= 0 && cursorCol < (int)columns.size() && viewSize.cx > 0) {
        int left = ColumnX(cursorCol), right = left + columns[cursorCol].width;
        if (right > x + viewSize.cx)
            x = right - viewSize.cx;
        if (left < x)
            x = left;
    }
    SetScroll(x, y);
}

// At least one row, so paging always moves.
int GridCtrl::PageRows() const { return std::max(1, (viewSize.cy - HeaderHeight) / rowHeight); }

// [SECTION] Painting

void GridCtrl::Paint(Canvas& w) {
    // Clamps first, since rows or columns may have changed since the last clamp.
    ClampScroll();
    w.FillRect({0, 0, viewSize.cx, viewSize.cy}, IsEnabled() ? PlainBackground : w.GetDisabledBackground());
    PaintRows(w);
    // The header is painted after the rows so it covers a row partly scrolled under it.
    PaintHeader(w);
}

// Calls paint(c, x, cx) for each column that shows in the view, x being its
// left edge in the view and cx its width.
template <class F>
void GridCtrl::ForEachShownColumn(F paint) const {
    int x = -scroll.x;
    for (int c = 0; c < (int)columns.size(); x += columns[c].width, ++c) {
        int cx = columns[c].width;
        // Columns wholly left of the view are skipped; the first column starting at or past the
        // right edge ends the loop.
        if (x + cx <= 0)
            continue;
        if (x >= viewSize.cx)
            break;
        paint(c, x, cx);
    }
}

void GridCtrl::PaintRows(Canvas& w) {
    const auto& vis = Visible();
    bool focus = FocusInside();
    // Starts at the first row the scroll offset reaches; a row starting below the view ends the
    // loop.
    int first = scroll.y / rowHeight;
    for (int i = first; i < (int)vis.size(); ++i) {
        int y = HeaderHeight + i * rowHeight - scroll.y;
        if (y >= viewSize.cy)
            break;
        int r = vis[i];
        ForEachShownColumn([&](int c, int x, int cx) {
            bool isCursor = r == cursorRow && c == cursorCol;
            Color fg = IsEnabled() ? TextColor : w.GetDisabledTextColor();
            Color plain = IsEnabled() ? PlainBackground : w.GetDisabledBackground();
            // Only the cursor cell changes background, and which colour depends on whether the
            // focus is inside the control.
            Color bg = !isCursor ? plain : focus ? CursorFocusBackground : CursorBackground;
            // The cell is cleared with the plain background before the display paints its own
            // background bg over it.
            w.FillRect({x, y, cx, rowHeight}, plain);
            GetDisplay(c)->Paint(w, x, y, cx, rowHeight, GetRef(r, c), fg, bg);
            // Each cell draws its right and bottom grid lines inside its own rect.
            w.DrawLine(x + cx - 1, y, x + cx - 1, y + rowHeight - 1, LineColor);
            w.DrawLine(x, y + rowHeight - 1, x + cx - 1, y + rowHeight - 1, LineColor);
            if (isCursor && options.drawFocus)
                w.DrawFocusRect({x, y, cx - 1, rowHeight - 1});
        });
    }
}

void GridCtrl::PaintHeader(Canvas& w) {
    w.FillRect({0, 0, viewSize.cx, HeaderHeight}, HeaderBackground);
    ForEachShownColumn([&](int c, int x, int cx) {
        GetDisplay(c)->PaintFixed(w, x, 0, cx, HeaderHeight, columns[c].header, IsEnabled() ? 0u : (dword)GD_READONLY);
        // Headers 24 px wide or narrower get no arrow.
        if (c == sortCol && cx > 24) {
            // A small triangle: pointing up for ascending order, down for descending.
            int ax = x + cx - 12, ay = HeaderHeight / 2;
            for (int k = 0; k < 4; ++k) {
                // Each of the four lines widens by one pixel on each side, from a single pixel at
                // the tip to a 7-pixel base three rows away.
                int yy = sortDescending ? ay + 2 - k : ay - 2 + k;
                w.DrawLine(ax - k, yy, ax + k, yy, SortArrowColor);
            }
        }
        w.DrawLine(x + cx - 1, 0, x + cx - 1, HeaderHeight - 1, HeaderLineColor);
    });
    w.DrawLine(0, HeaderHeight - 1, viewSize.cx, HeaderHeight - 1, HeaderLineColor);
}

// [SECTION] Mouse

// The column whose right border is under x in the header (-1 when none).
int GridCtrl::BorderAt(int x) const {
    int right = -scroll.x;
    // In resize mode 1 the last column's right border is no grip, since LeftDrag in that mode
    // needs a right neighbour.
    int last = (int)columns.size() - (options.resizeColMode == 1 ? 1 : 0);
    for (int c = 0; c < last; ++c) {
        right += columns[c].width;
        if (std::abs(x - right) <= BorderGrip)
            return c;
    }
    return -1;
}

void GridCtrl::LeftDown(int x, int y, dword) {
    if (!IsEnabled())
        return;
    if (y < HeaderHeight) {
        int border = BorderAt(x);
        if (border >= 0) {
            // All widths are saved at the press so LeftDrag computes from the saved widths plus
            // the total offset, not step by step.
            dragColumn = border;
            dragStartX = x;
            dragWidths.clear();
            for (const Column& col : columns)
                dragWidths.push_back(col.width);
            return;
        }
        // A header press away from any border sorts by the column under x when sorting is enabled.
        if (options.sorting) {
            int left = -scroll.x;
            for (int c = 0; c < (int)columns.size(); left += columns[c].width, ++c)
                if (x >= left && x < left + columns[c].width) {
                    SortByColumn(c);
                    break;
                }
        }
        return;
    }
    int r, c;
    if (!CellAt(x, y, r, c))
        return;
    if (!FocusInside())
        SetFocus();
    MoveCursor(r, c, true);
    if (options.oneClickEdit)
        DoEdit();
}

void GridCtrl::LeftDouble(int x, int y, dword) {
    int r, c;
    if (!IsEnabled() || y < HeaderHeight || !CellAt(x, y, r, c))
        return;
    MoveCursor(r, c, true);
    DoEdit();
}

void GridCtrl::LeftDrag(int x, int) {
    // Ignores the drag unless one is running and the column count still matches the saved widths.
    if (dragColumn < 0 || dragColumn >= (int)dragWidths.size() || dragWidths.size() != columns.size())
        return;
    int dx = x - dragStartX;
    int c = dragColumn;
    if (options.resizeColMode == 1) {
        // The neighbour on the right gives or takes what this column gains, so
        // the total width stays the view's.
        int pair = dragWidths[c] + dragWidths[c + 1];
        // E.g. widths 100 and 60 give pair 160; dx 80 asks for 180, clamped to 144, leaving 16 for
        // the neighbour.
        int w = std::clamp(dragWidths[c] + dx, MinColumnWidth, std::max(MinColumnWidth, pair - MinColumnWidth));
        columns[c].width = w;
        columns[c + 1].width = pair - w;
    } else {
        columns[c].width = std::max(MinColumnWidth, dragWidths[c] + dx);
    }
    ComputeShares();
    ClampScroll();
    PlaceEditor();
    Refresh();
}

// Releasing ends the drag, so later LeftDrag calls return early.
void GridCtrl::LeftUp(int, int) { dragColumn = -1; }

void GridCtrl::RightDown(int x, int y) {
    if (!IsEnabled())
        return;
    int r, c;
    if (y >= HeaderHeight && CellAt(x, y, r, c)) {
        if (!FocusInside())
            SetFocus();
        MoveCursor(r, c, true);
    }
    // The context menu opens even when the press misses every cell.
    GetBackend().PopupMenu([this](Bar& bar) { ContextMenu(bar); });
}

// Each wheel unit scrolls one row height, and SetScroll clamps the result.
void GridCtrl::MouseWheel(int delta) { SetScroll(scroll.x, scroll.y + delta * rowHeight); }

// [SECTION] Keys

bool GridCtrl::MoveByRows(int delta) {
    const auto& vis = Visible();
    if (vis.empty() || columns.empty())
        return true;
    int n = (int)vis.size();
    int i;
    // With no cursor, a move down picks the first visible row and a move up the last.
    if (cursorRow < 0) {
        i = delta > 0 ? 0 : n - 1;
    } else {
        auto it = std::lower_bound(vis.begin(), vis.end(), cursorRow);
        int at = (int)(it - vis.begin());
        bool onRow = it != vis.end() && *it == cursorRow;
        // Deltas past either end are clamped to the first or last visible row.
        i = std::clamp(delta < 0 && !onRow ? at + delta + 1 : at + delta, 0, n - 1);
    }
    MoveCursor(vis[i], std::max(0, cursorCol), true);
    return true;
}

bool GridCtrl::TabMove(bool forward) {
    const auto& vis = Visible();
    int cols = (int)columns.size();
    if (vis.empty() || cols == 0)
        return false;
    if (cursorRow < 0) {
        MoveCursor(forward ? vis.front() : vis.back(), forward ? 0 : cols - 1, true);
        return true;
    }
    // Tab moves within the row first; only at the row's edge does tabChangesRow decide whether to
    // change rows.
    int c = cursorCol + (forward ? 1 : -1);
    if (c >= 0 && c < cols) {
        MoveCursor(cursorRow, c, true);
        return true;
    }
    if (!options.tabChangesRow)
        return false;
    auto it = std::lower_bound(vis.begin(), vis.end(), cursorRow);
    int at = (int)(it - vis.begin());
    bool onRow = it != vis.end() && *it == cursorRow;
    // When the cursor row is hidden, lower_bound already points at the next visible row, so moving
    // forward uses at unchanged.
    int next = forward ? (onRow ? at + 1 : at) : at - 1;
    if (next < 0 || next >= (int)vis.size()) {
        // The last cell: the edit ends, no row is added (unless TabAddsRow).
        if (forward && options.tabAddsRow) {
            AppendRow();
            return true;
        }
        // The key counts as handled either way.
        EndEdit(true);
        return true;
    }
    MoveCursor(vis[next], forward ? 0 : cols - 1, true);
    return true;
}

bool GridCtrl::StartEditWith(dword key) {
    // Starts only when editing is enabled, no edit runs, and the cursor is on a cell whose column
    // has an editor.
    if (IsEdit() || !options.editing || cursorRow < 0 || cursorCol < 0 || !columns[cursorCol].editor)
        return false;
    DoEdit();
    // DoEdit may open no editor; then the key is not consumed.
    if (!IsEdit())
        return false;
    columns[editCol].editor->Insert(TypedCharText(key));
    return true;
}

bool GridCtrl::Key(dword key, int count) {
    // Key releases are never handled.
    if (!IsEnabled() || (key & K_KEYUP))
        return false;
    // While editing with the focus on the grid itself, typing, Backspace and Delete go back to the
    // edit through ResumeEdit.
    if (IsEdit() && HasFocus() && (IsTypedChar(key) || key == K_BACKSPACE || key == K_DELETE))
        return ResumeEdit(key, count);
    switch (key) {
    case K_CTRL_F: return options.searching;  // the grid's own find field takes it
    case K_TAB: return TabMove(true);
    case K_SHIFT_TAB: return TabMove(false);
    case K_ENTER:
        // With enterLikeTab, Enter moves like Tab; otherwise it ends a running edit or starts one
        // and reports whether an editor opened.
        if (options.enterLikeTab)
            return TabMove(true);
        if (IsEdit())
            return EndEdit(true);
        DoEdit();
        return IsEdit();
    case K_ESCAPE: return EndEdit(false);
    case K_UP: return MoveByRows(-1);
    case K_DOWN: return MoveByRows(1);
    case K_PAGEUP: return MoveByRows(-PageRows());
    case K_PAGEDOWN: return MoveByRows(PageRows());
    case K_HOME:
    // A delta one past the row count always clamps to the first or last visible row.
    case K_CTRL | K_HOME: return MoveByRows(-RowCount() - 1);
    case K_END:
    case K_CTRL | K_END: return MoveByRows(RowCount() + 1);
    case K_LEFT:
        // Left and Right count as handled even when the cursor is at the first or last column.
        if (cursorRow >= 0 && cursorCol > 0)
            MoveCursor(cursorRow, cursorCol - 1, true);
        return true;
    case K_RIGHT:
        if (cursorRow >= 0 && cursorCol + 1 < (int)columns.size())
            MoveCursor(cursorRow, cursorCol + 1, true);
        return true;
    default: break;
    }
    // Any other typed character starts an edit with that character as its first input.
    if (IsTypedChar(key))
        return StartEditWith(key);
    return false;
}

}  // namespace ui
