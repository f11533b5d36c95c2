// The file commands' work on the grid's rows, without a window: the rows a
// language file gives on Open and Create, the merge of a second language file
// and the merge-back of the machine-translation list.
#include "lexquill/RowCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexquill/LanguageFile.h"
#include "lexquill/MachineList.h"

// [SECTION] Opening and creating

std::vector<std::string> TakeLanguageRows(std::string&& fileText, bool withTranslations) {
    std::vector<std::string> cells;
    // A written entry takes about 64 bytes.
    cells.reserve(fileText.size() / 64 * 2);
    ForEachLanguageLine(fileText, [&](std::string_view master, std::string_view translation, bool) {
        if (master.empty())
            return;
        cells.push_back(MarkSpaces(std::string(master)));
        cells.push_back(withTranslations ? MarkSpaces(std::string(translation)) : std::string());
    });
    std::string().swap(fileText);
    return cells;
}

// [SECTION] Merging a language file

namespace {

// True when the text trims to nothing: only blanks and the control bytes 9..13.
bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= 9 && c <= 13); });
}

// A match key: its bytes, with the first and the last byte as the key reads
// them. A grid row's key is its master cell with a marker tilde at either end
// read as a blank, so the key is compared and hashed without being copied.
struct MatchKey {
    std::string_view bytes;
    char first = 0, last = 0;
};

MatchKey EntryKey(std::string_view master) {
    return master.empty() ? MatchKey{} : MatchKey{master, master.front(), master.back()};
}

MatchKey RowKey(const std::string& masterCell) {
    MatchKey key = EntryKey(masterCell);
    key.first = key.first == '~' ? ' ' : key.first;
    key.last = key.last == '~' ? ' ' : key.last;
    return key;
}

bool operator==(const MatchKey& a, const MatchKey& b) {
    const size_t size = a.bytes.size();
    return size == b.bytes.size() &&
           (size == 0 || (a.first == b.first && a.last == b.last &&
                          (size <= 2 || std::memcmp(a.bytes.data() + 1, b.bytes.data() + 1, size - 2) == 0)));
}

// The key's bytes between its ends eight at a time, then the ends and the size.
uint64_t Hash(const MatchKey& key) {
    const uint64_t k = 0x9E3779B97F4A7C15u;
    const size_t size = key.bytes.size();
    uint64_t h = size * k;
    if (size > 2) {
        const char* p = key.bytes.data() + 1;
        size_t left = size - 2;
        for (; left >= 8; p += 8, left -= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * k;
            h ^= h >> 32;
        }
        // The last up to 8 bytes, read as whole words that may overlap bytes
        // already taken (which changes the hash, never which keys are equal).
        uint64_t word = 0;
        if (size - 2 >= 8) {
            std::memcpy(&word, p + left - 8, 8);
        } else if (left >= 4) {
            uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + left - 4, 4);
            word = (uint64_t)high << 32 | low;
        } else if (left > 0) {
            word = (uint64_t)(unsigned char)p[0] << 16 | (uint64_t)(unsigned char)p[left / 2] << 8 |
                   (unsigned char)p[left - 1];
        }
        h = (h ^ word ^ left) * k;
        h ^= h >> 32;
    }
    h ^= (uint64_t)(unsigned char)key.first << 8 | (unsigned char)key.last;
    // The final mix of MurmurHash3, so that the low bits depend on every byte.
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDu;
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53u;
    return h ^ (h >> 33);
}

// How many rows or entries ahead the loops ask for the memory they will read.
constexpr size_t Ahead = 16;

// One used line of the file to merge, its master not blank.
struct Entry {
    std::string_view master, translation;
    uint64_t hash;  // of the master as a match key
};

// The entries of the file in file order. A view the reader gives into the
// file's text holds as long as the text; the few that point elsewhere (into
// the reader's line buffer) are copied into store.
struct Entries {
    std::vector<Entry> list;
    std::deque<std::string> store;

    explicit Entries(const std::string& text) {
        // A written entry takes about 64 bytes.
        list.reserve(text.size() / 64);
        const std::less<const char*> before;
        auto inText = [&](std::string_view field) {
            return field.empty() || (!before(field.data(), text.data()) &&
                                     !before(text.data() + text.size(), field.data() + field.size()));
        };
        ForEachLanguageLine(text, [&](std::string_view master, std::string_view translation, bool) {
            if (IsBlankText(master))
                return;
            if (!inText(master) || !inText(translation)) {
                std::string& both = store.emplace_back(master);
                both += translation;
                master = std::string_view(both).substr(0, master.size());
                translation = std::string_view(both).substr(master.size());
            }
            list.push_back({master, translation, Hash(EntryKey(master))});
        });
    }
};

// The grid rows by match key. Each key's rows are chained in the order they
// were added, so a chain visited from its first row also reaches the rows
// added to it later; it gives the rows a scan of the whole grid would find.
// Open addressing in one array of 8-byte slots, each holding 32 bits of the
// key's hash beside the row, so that a lookup reads a grid cell only when its
// key most likely matches.
class RowsByMaster {
public:
    // Room for rows keys without growing.
    RowsByMaster(const ui::GridModel& grid, size_t rows) : grid(grid), slots(TableSize(rows)), mask(slots.size() - 1) {
        next.reserve(rows);
        last.reserve(rows);
    }

    // Adds every row of the grid, in display order.
    void AddAll() {
        const int count = grid.GetCount();
        std::vector<uint64_t> hashes(count);
        for (int j = 0; j < count; j++) {
            if (j + Ahead < (size_t)count)
                __builtin_prefetch(grid.Get(j + Ahead, 0).data());
            hashes[j] = Hash(RowKey(grid.Get(j, 0)));
        }
        for (int j = 0; j < count; j++) {
            if (j + Ahead < (size_t)count)
                PrefetchSlot(hashes[j + Ahead]);
            Add(j, hashes[j]);
        }
    }
    // Rows are added in display order, so row is the number of rows added before.
    void Add(int row) { Add(row, Hash(RowKey(grid.Get(row, 0)))); }

    // The first row of each entry's key, or -1. The memory a lookup reads
    // (its slot, the row's cell, the cell's text) is asked for some entries
    // ahead, each step once the one before has most likely arrived.
    std::vector<int> FindAll(const std::vector<Entry>& entries) const {
        const size_t count = entries.size();
        std::vector<int> found(count);
        for (size_t i = 0; i < count; i++) {
            if (i + Ahead < count)
                PrefetchSlot(entries[i + Ahead].hash);
            if (i + Ahead / 2 < count)
                PrefetchCell(entries[i + Ahead / 2].hash, false);
            if (i + Ahead / 4 < count)
                PrefetchCell(entries[i + Ahead / 4].hash, true);
            found[i] = First(EntryKey(entries[i].master), entries[i].hash);
        }
        return found;
    }
    int First(const MatchKey& key, uint64_t hash) const { return slots[Find(key, hash)].row; }
    int Next(int row) const { return next[row]; }
    void PrefetchSlot(uint64_t hash) const { __builtin_prefetch(&slots[hash & mask]); }

private:
    struct Slot {
        uint32_t tag = 0;
        int row = -1;  // the key's first row, -1 for an empty slot
    };
    static size_t TableSize(size_t rows) {
        size_t size = 64;
        while (size < rows * 2)
            size *= 2;
        return size;
    }
    static uint32_t Tag(uint64_t hash) { return (uint32_t)(hash >> 32); }

    void Add(int row, uint64_t hash) {
        const MatchKey key = RowKey(grid.Get(row, 0));
        Slot& slot = slots[Find(key, hash)];
        next.push_back(-1);
        last.push_back(row);
        if (slot.row < 0) {
            slot = {Tag(hash), row};
            return;
        }
        next[last[slot.row]] = row;
        last[slot.row] = row;
    }
    // The slot of key's chain, or the empty slot where it would go.
    size_t Find(const MatchKey& key, uint64_t hash) const {
        const uint32_t tag = Tag(hash);
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            const Slot& slot = slots[s];
            if (slot.row < 0 || (slot.tag == tag && RowKey(grid.Get(slot.row, 0)) == key))
                return s;
        }
    }
    // The master cell of the row in hash's first slot, or with text, its bytes.
    void PrefetchCell(uint64_t hash, bool text) const {
        const Slot& slot = slots[hash & mask];
        if (slot.row < 0 || slot.tag != Tag(hash))
            return;
        const std::string& cell = grid.Get(slot.row, 0);
        __builtin_prefetch(text ? (const void*)cell.data() : (const void*)&cell);
    }

    const ui::GridModel& grid;
    std::vector<Slot> slots;
    size_t mask;
    std::vector<int> next;  // the next row with the same key, or -1
    std::vector<int> last;  // for the first row of a key: the last row with it
};

// Fills the empty translations of the chain of rows from j on.
bool FillRows(ui::GridModel& grid, const RowsByMaster& rows, int j, std::string_view translation) {
    // Space marking never empties a text, so an empty field fills nothing.
    if (translation.empty())
        return false;
    bool changed = false;
    for (; j >= 0; j = rows.Next(j)) {
        if (grid.Get(j, 1).empty()) {
            grid.Set(j, 1, MarkSpaces(std::string(translation)));
            changed = true;
        }
    }
    return changed;
}

}  // namespace

// The entries whose key the grid holds are looked up all at once, before any
// row is appended: a key's first row stays first, and a row appended later
// with that key joins the end of its chain. The others are looked up again as
// they come, to find the rows appended for an earlier entry with their key.
void MergeLanguageRows(ui::GridModel& grid, const std::string& text) {
    const bool wasModified = grid.IsModified();
    bool changed = false;
    const Entries entries(text);
    const std::vector<Entry>& list = entries.list;
    RowsByMaster rows(grid, grid.GetCount() + list.size());
    rows.AddAll();
    const std::vector<int> found = rows.FindAll(list);
    grid.Reserve(grid.GetCount() + (int)std::count(found.begin(), found.end(), -1));

    for (size_t i = 0; i < list.size(); i++) {
        if (i + Ahead < list.size()) {
            if (found[i + Ahead] >= 0)
                __builtin_prefetch(&grid.Get(found[i + Ahead], 1));
            else
                rows.PrefetchSlot(list[i + Ahead].hash);
        }
        const Entry& e = list[i];
        int j = found[i] >= 0 ? found[i] : rows.First(EntryKey(e.master), e.hash);
        if (j >= 0) {
            changed = FillRows(grid, rows, j, e.translation) || changed;
            continue;
        }
        int n = grid.GetCount();
        grid.Set(n, 0, MarkSpaces(std::string(e.master)));
        grid.Set(n, 1, MarkSpaces(std::string(e.translation)));
        rows.Add(n);
        changed = true;
    }
    // Appending rows marks the model; what counts is whether any cell changed.
    if (changed || wasModified)
        grid.SetModify();
    else
        grid.ClearModify();
}

// [SECTION] Merging the machine-translation list

bool MergeMachineLines(ui::GridModel& rows, std::vector<std::string> lines) {
    if ((int)lines.size() != rows.GetCount())
        return false;
    bool changed = false;
    for (int i = 0; i < (int)lines.size(); i++) {
        if (rows.Get(i, 1).empty()) {
            rows.Set(i, 1, RepairMachineLine(std::move(lines[i])));
            changed = true;
        }
    }
    if (changed)
        rows.SetModify();
    return true;
}
