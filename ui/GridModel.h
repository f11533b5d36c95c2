// The grid's document: rows of text cells in display order, the hidden rows,
// sorting and the row commands, and the modified mark. No toolkit, no painting
// and no cursor: a GridCtrl shows one model, and a command that needs no window
// can work on a model alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class GridModel {
public:
    // [SECTION] Columns
    int GetColumnCount() const { return width; }
    // Keeps every row's cells of the columns that stay.
    void SetColumnCount(int columns);

    // [SECTION] Cells, addressed in display order
    int GetCount() const { return (int)hidden.size(); }
    // A cell that was never set, or outside the rows, reads "".
    const std::string& Get(int r, int c) const;
    // Past the last row, the missing empty rows are appended first (which marks
    // the model modified); storing into an existing row does not mark it. A
    // column past the last widens every row.
    void Set(int r, int c, const std::string& value) { Cell(r, c) = value; }
    void Set(int r, int c, std::string&& value) { Cell(r, c) = std::move(value); }
    // The cell to store into, made as Set makes it (nullptr-free: r, c >= 0).
    std::string& Cell(int r, int c);

    // [SECTION] Whole rows
    void Reserve(int rows);
    void AppendRows(int count);  // empty rows; marks modified
    void Clear();                // every row, hidden ones too; the mark is untouched
    // Replaces every row in one step by cells given row after row, the column
    // count cells to a row (a short last row is filled with empty cells). The
    // texts are moved in, not copied. Marks modified when any row comes in.
    void SetRows(std::vector<std::string>&& rowCells);

    // [SECTION] Row commands; each marks the model modified
    void MoveRow(int from, int to);  // the row at from goes to to, the others close up
    void InsertRow(int r);           // an empty row before r (r == count appends)
    void RemoveRow(int r);
    void DuplicateRow(int r);  // a copy of r right below it

    // [SECTION] Order and hidden rows
    // Sorts the rows by column c (stable; descending reverses the comparison,
    // so equal texts keep their order either way). Returns where each row went:
    // moved[old] is its new display row. Does not mark the model modified.
    std::vector<int> SortByColumn(int c, bool descending);
    void HideRow(int r);  // r: data row; hiding a hidden row does nothing
    bool ShowRows();      // false when no row was hidden
    bool IsHidden(int r) const { return r >= 0 && r < GetCount() && hidden[r]; }
    // The rows shown, in display order (rebuilt after a change).
    const std::vector<int>& Visible() const;
    int VisibleIndex(int r) const;  // -1 for a hidden or missing row

    // [SECTION] Modified mark
    void SetModify() { modified = true; }
    void ClearModify() { modified = false; }
    bool IsModified() const { return modified; }

private:
    std::string* RowCells(int r) { return cells.data() + (size_t)r * width; }

    int width = 0;
    std::vector<std::string> cells;  // row after row, width cells to a row
    std::vector<uint8_t> hidden;     // one flag per row; its size is the row count
    mutable std::vector<int> visible;
    mutable bool visibleStale = false;
    bool modified = false;
};

}  // namespace ui
