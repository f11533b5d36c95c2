// Merging a second language file into the grid: empty translations of rows
// with the same master text are filled, entries the grid lacks are appended.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "lexquill/LanguageFile.h"
#include "lexquill/RowCommands.h"
#include "lexquill/lexquill.h"
#include "ui/Prompt.h"

namespace {

// True when the text trims to nothing: only blanks and the control bytes 9..13.
bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= 9 && c <= 13); });
}

// The grid rows by match key (the master text with its marker tildes read as
// blanks), each key's rows chained in display order. Visiting a key's chain
// gives exactly the rows a scan of the whole grid would find, in the same order.
// The keys live in one buffer and the table holds row numbers, so a grid of
// many rows costs a few large allocations rather than one per row.
class RowsByMaster {
public:
    explicit RowsByMaster(size_t expectedRows) {
        start.reserve(expectedRows + 1);
        start.push_back(0);
        slots.assign(TableSize(expectedRows), -1);
    }

    // Rows are added in display order, so row is the number of rows added before.
    void Add(const std::string& masterCell, int row) {
        size_t from = keys.size();
        keys += masterCell;
        SwapEndByte(&keys[from], masterCell.size(), '~', ' ');
        start.push_back(keys.size());
        next.push_back(-1);
        std::string_view key = Key(row);
        size_t hash = std::hash<std::string_view>()(key);
        hashes.push_back(hash);
        size_t slot = Find(key, hash);
        if (slots[slot] >= 0) {
            int head = slots[slot];
            next[last[head]] = row;
            last[head] = row;
            last.push_back(-1);
            return;
        }
        slots[slot] = row;
        last.push_back(row);
        if (++heads * 2 > slots.size())
            Grow();
    }

    int First(std::string_view master) const { return slots[Find(master, std::hash<std::string_view>()(master))]; }
    int Next(int row) const { return next[row]; }

private:
    static size_t TableSize(size_t rows) {
        size_t size = 64;
        while (size < rows * 2)
            size *= 2;
        return size;
    }
    std::string_view Key(int row) const {
        return std::string_view(keys).substr(start[row], start[row + 1] - start[row]);
    }
    // The slot of key's chain, or the empty slot where it would go.
    size_t Find(std::string_view key, size_t hash) const {
        size_t mask = slots.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            int row = slots[slot];
            if (row < 0 || (hashes[row] == hash && Key(row) == key))
                return slot;
        }
    }
    void Grow() {
        std::vector<int> old;
        old.swap(slots);
        slots.assign(old.size() * 2, -1);
        size_t mask = slots.size() - 1;
        for (int row : old) {
            if (row < 0)
                continue;
            size_t slot = hashes[row] & mask;
            while (slots[slot] >= 0)
                slot = (slot + 1) & mask;
            slots[slot] = row;
        }
    }

    std::string keys;            // every row's key, one after the other
    std::vector<size_t> start;   // row r's key is keys[start[r], start[r + 1])
    std::vector<size_t> hashes;  // of each row's key
    std::vector<int> next;       // the next row with the same key, or -1
    std::vector<int> last;       // for the first row of a key: the last row with it
    std::vector<int> slots;      // open addressing: the first row of a key, or -1
    size_t heads = 0;
};

}  // namespace

void MergeLanguageRows(ui::GridModel& grid, const std::string& text) {
    const bool wasModified = grid.IsModified();
    bool changed = false;
    RowsByMaster rows(grid.GetCount());
    for (int j = 0; j < grid.GetCount(); j++)
        rows.Add(grid.Get(j, 0), j);

    ForEachLanguageLine(text, [&](std::string_view master, std::string_view translation, bool) {
        if (IsBlankText(master))
            return;
        int j = rows.First(master);
        if (j < 0) {
            int n = grid.GetCount();
            grid.Set(n, 0, MarkSpaces(std::string(master)));
            grid.Set(n, 1, MarkSpaces(std::string(translation)));
            rows.Add(grid.Get(n, 0), n);
            changed = true;
            return;
        }
        // Space marking never empties a text, so an empty field fills nothing.
        if (translation.empty())
            return;
        for (; j >= 0; j = rows.Next(j)) {
            if (grid.Get(j, 1).empty()) {
                grid.Set(j, 1, MarkSpaces(std::string(translation)));
                changed = true;
            }
        }
    });
    // Appending rows marks the model; what counts is whether any cell changed.
    if (changed || wasModified)
        grid.SetModify();
    else
        grid.ClearModify();
}

void lexquill::MergeLanguageFile() {
    if (ui::PromptYesNo("A merge cannot be undone. Do you want to continue?") != 1)
        return;
    std::string path, text;
    if (!ChooseLanguageFile(path) || !ReadLanguageFile(path, text))
        return;
    lastFile.clear();
    grid.Enable(true);
    grid.ChangeRows([&](ui::GridModel& rows) { MergeLanguageRows(rows, text); });
    fileLoaded = true;
}
