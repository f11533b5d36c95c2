/*
 * Stores the grid's cells as one flat vector, row after row with width cells to a row, next to one
 * hidden flag per row whose size is the row count. Row commands and sorting move cells and flags
 * in lockstep, so a row's flag stays with its texts. The list of shown rows is a cache: commands
 * that change order or hiding set visibleStale and Visible rebuilds it on the next read, while
 * AppendRows extends it in place when it is current. Changing the column count, sorting, hiding,
 * showing and Clear leave the modified mark untouched.
 */
#include "ui/GridModel.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace ui {

// [SECTION] Columns

void GridModel::SetColumnCount(int columns) {
    // Negative counts become 0, and the early return skips the rebuild when the width does not
    // change.
    columns = std::max(0, columns);
    if (columns == width)
        return;
    const int count = GetCount();
    // A new buffer is needed because every row's offset depends on the width; e.g. going from
    // width 2 to 3 moves row 1 from offset 2 to offset 3. Only the first min(old, new) columns are
    // moved, so added cells stay empty and dropped ones go away with the old buffer.
    std::vector<std::string> wider((size_t)count * columns);
    for (int r = 0; r < count; r++)
        for (int c = 0; c < std::min(width, columns); c++)
            wider[(size_t)r * columns + c] = std::move(cells[(size_t)r * width + c]);
    cells.swap(wider);
    width = columns;
}

// [SECTION] Cells

const std::string& GridModel::Get(int r, int c) const {
    // A function-local static gives a reference that outlives the call for every out-of-range
    // read.
    static const std::string empty;
    if (r < 0 || r >= GetCount() || c < 0 || c >= width)
        return empty;
    return cells[(size_t)r * width + c];
}

std::string& GridModel::Cell(int r, int c) {
    // The index below uses the width after both steps; e.g. Cell(2, 3) on an empty model widens to
    // 4 columns, appends 3 rows of 4 cells, and returns cell 2*4+3 = 11 of 12.
    if (c >= width)
        SetColumnCount(c + 1);
    if (r >= GetCount())
        AppendRows(r + 1 - GetCount());
    return cells[(size_t)r * width + c];
}

// [SECTION] Whole rows

void GridModel::Reserve(int rows) {
    // Reserves capacity only and adds no rows; the visible cache is reserved only while current,
    // since a stale one is rebuilt anyway.
    if (rows <= GetCount())
        return;
    cells.reserve((size_t)rows * width);
    hidden.reserve(rows);
    if (!visibleStale)
        visible.reserve(rows);
}

void GridModel::AppendRows(int count) {
    if (count <= 0)
        return;
    // first is read before hidden grows, because GetCount is hidden's size.
    const int first = GetCount();
    cells.resize(cells.size() + (size_t)count * width);
    hidden.resize(hidden.size() + count, 0);
    // A current cache stays current by appending the new rows: their flags are 0 and their indices
    // exceed every entry, so the list stays sorted. A stale cache is left for Visible to rebuild.
    if (!visibleStale)
        for (int r = first; r < GetCount(); r++)
            visible.push_back(r);
    modified = true;
}

void GridModel::Clear() {
    // width is kept, so rows added later get the same column count.
    cells.clear();
    hidden.clear();
    visible.clear();
    visibleStale = false;
}

void GridModel::SetRows(std::vector<std::string>&& rowCells) {
    // A zero width is treated as one column so the division has a divisor; e.g. 5 texts at width 2
    // give (5+1)/2 = 3 rows, padded to 6 cells.
    const size_t columns = std::max(1, width);
    if (width == 0)
        width = 1;
    const size_t count = (rowCells.size() + columns - 1) / columns;
    rowCells.resize(count * columns);
    cells = std::move(rowCells);
    hidden.assign(count, 0);
    visible.clear();
    // The cache is emptied and marked stale so Visible recomputes it from the new flags.
    visibleStale = true;
    if (count > 0)
        modified = true;
}

// [SECTION] Row commands

void GridModel::MoveRow(int from, int to) {
    const int count = GetCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    // [first, last) spans the rows between the two indices inclusive; rotating by one row's width
    // shifts them, e.g. from 1 to 3 turns rows 1,2,3 into 2,3,1.
    auto first = cells.begin() + (size_t)std::min(from, to) * width;
    auto last = cells.begin() + (size_t)(std::max(from, to) + 1) * width;
    if (from < to) {
        std::rotate(first, first + width, last);
        std::rotate(hidden.begin() + from, hidden.begin() + from + 1, hidden.begin() + to + 1);
    } else {
        // Moving up rotates the span's last row, the one at from, to its front.
        std::rotate(first, last - width, last);
        std::rotate(hidden.begin() + to, hidden.begin() + from, hidden.begin() + from + 1);
    }
    visibleStale = true;
    modified = true;
}

void GridModel::InsertRow(int r) {
    // Positions are clamped, so a negative r inserts at the top and a large one appends.
    r = std::clamp(r, 0, GetCount());
    cells.insert(cells.begin() + (size_t)r * width, width, std::string());
    hidden.insert(hidden.begin() + r, 0);
    visibleStale = true;
    modified = true;
}

void GridModel::RemoveRow(int r) {
    if (r < 0 || r >= GetCount())
        return;
    auto first = cells.begin() + (size_t)r * width;
    cells.erase(first, first + width);
    hidden.erase(hidden.begin() + r);
    visibleStale = true;
    modified = true;
}

void GridModel::DuplicateRow(int r) {
    if (r < 0 || r >= GetCount())
        return;
    // The row is copied into a temporary first because inserting into cells can reallocate and
    // invalidate the pointers RowCells returns.
    std::vector<std::string> copy(RowCells(r), RowCells(r) + width);
    cells.insert(cells.begin() + (size_t)(r + 1) * width, std::make_move_iterator(copy.begin()),
                 std::make_move_iterator(copy.end()));
    // The copy takes the source row's hidden flag.
    hidden.insert(hidden.begin() + r + 1, hidden[r]);
    visibleStale = true;
    modified = true;
}

// [SECTION] Order and hidden rows

std::vector<int> GridModel::SortByColumn(int c, bool descending) {
    const int count = GetCount();
    // order starts as the identity; with a column out of range it stays so and every row keeps its
    // place.
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (c >= 0 && c < width) {
        auto text = [&](int r) -> const std::string& { return cells[(size_t)r * width + c]; };
        if (descending)
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return text(b) < text(a); });
        else
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return text(a) < text(b); });
    }
    // Rows are moved into fresh buffers by order, where order[i] is the old row placed at i, and
    // moved inverts it: e.g. order {2,0,1} gives moved {1,2,0}.
    std::vector<std::string> sorted(cells.size());
    std::vector<uint8_t> sortedHidden(count);
    std::vector<int> moved(count);
    for (int i = 0; i < count; i++) {
        const int from = order[i];
        std::move(RowCells(from), RowCells(from) + width, sorted.begin() + (size_t)i * width);
        sortedHidden[i] = hidden[from];
        moved[from] = i;
    }
    cells.swap(sorted);
    hidden.swap(sortedHidden);
    visibleStale = true;
    return moved;
}

void GridModel::HideRow(int r) {
    // Hiding an already hidden row returns before marking the cache stale.
    if (r < 0 || r >= GetCount() || hidden[r])
        return;
    hidden[r] = 1;
    visibleStale = true;
}

bool GridModel::ShowRows() {
    // When no flag is set, returns false without touching the flags or the cache.
    if (std::find(hidden.begin(), hidden.end(), 1) == hidden.end())
        return false;
    std::fill(hidden.begin(), hidden.end(), 0);
    visibleStale = true;
    return true;
}

const std::vector<int>& GridModel::Visible() const {
    // The cache is rebuilt from the flags in ascending row order; visible and visibleStale are
    // mutable so this const read can refresh them.
    if (visibleStale) {
        visible.clear();
        for (int r = 0; r < GetCount(); r++)
            if (!hidden[r])
                visible.push_back(r);
        visibleStale = false;
    }
    return visible;
}

int GridModel::VisibleIndex(int r) const {
    const auto& shown = Visible();
    // The binary search relies on Visible being sorted ascending, which both the rebuild and
    // AppendRows keep.
    auto it = std::lower_bound(shown.begin(), shown.end(), r);
    return it != shown.end() && *it == r ? (int)(it - shown.begin()) : -1;
}

}  // namespace ui
