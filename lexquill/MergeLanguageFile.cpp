// Merging a second language file into the grid: empty translations of rows
// with the same master text are filled, entries the grid lacks are appended.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lexquill/LanguageFile.h"
#include "lexquill/RowCommands.h"
#include "lexquill/lexquill.h"
#include "ui/Prompt.h"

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
        uint64_t word = 0;
        std::memcpy(&word, p, left);
        h = (h ^ word) * k;
        h ^= h >> 32;
    }
    h ^= (uint64_t)(unsigned char)key.first << 8 | (unsigned char)key.last;
    // The final mix of MurmurHash3, so that the low bits depend on every byte.
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDu;
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53u;
    return h ^ (h >> 33);
}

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
        list.reserve(text.size() / 48);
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

// The grid rows by match key. Each key's rows are chained, the last added
// first; visiting a chain gives the rows a scan of the whole grid would find
// (in another order, which does not change what the merge does to them).
// Open addressing in one array of 8-byte slots, each holding 32 bits of the
// key's hash beside the row, so that a lookup reads a grid cell only when its
// key most likely matches.
class RowsByMaster {
public:
    // Room for rows keys without growing.
    RowsByMaster(const ui::GridModel& grid, size_t rows) : grid(grid), slots(TableSize(rows)), mask(slots.size() - 1) {
        next.reserve(rows);
    }

    // Rows are added in display order, so row is the number of rows added before.
    void Add(int row, uint64_t hash) {
        const MatchKey key = RowKey(grid.Get(row, 0));
        Slot& slot = slots[Find(key, hash)];
        next.push_back(slot.row);
        slot = {Tag(hash), row};
    }
    void Add(int row) { Add(row, Hash(RowKey(grid.Get(row, 0)))); }

    int First(const MatchKey& key, uint64_t hash) const { return slots[Find(key, hash)].row; }
    int Next(int row) const { return next[row]; }
    // Asks the processor to fetch the slot a lookup of hash reads first.
    void Prefetch(uint64_t hash) const { __builtin_prefetch(&slots[hash & mask]); }

private:
    struct Slot {
        uint32_t tag = 0;
        int row = -1;  // the key's last added row, -1 for an empty slot
    };
    static size_t TableSize(size_t rows) {
        size_t size = 64;
        while (size < rows * 2)
            size *= 2;
        return size;
    }
    static uint32_t Tag(uint64_t hash) { return (uint32_t)(hash >> 32); }
    // The slot of key's chain, or the empty slot where it would go.
    size_t Find(const MatchKey& key, uint64_t hash) const {
        const uint32_t tag = Tag(hash);
        for (size_t s = hash & mask;; s = (s + 1) & mask) {
            const Slot& slot = slots[s];
            if (slot.row < 0 || (slot.tag == tag && RowKey(grid.Get(slot.row, 0)) == key))
                return s;
        }
    }

    const ui::GridModel& grid;
    std::vector<Slot> slots;
    size_t mask;
    std::vector<int> next;  // the row added before with the same key, or -1
};

// How many entries or rows ahead a loop asks for the memory it will read.
constexpr size_t Ahead = 16;

}  // namespace

void MergeLanguageRows(ui::GridModel& grid, const std::string& text) {
    const bool wasModified = grid.IsModified();
    bool changed = false;
    const Entries entries(text);
    const int count = grid.GetCount();
    RowsByMaster rows(grid, count + entries.list.size());
    {
        std::vector<uint64_t> hashes(count);
        for (int j = 0; j < count; j++)
            hashes[j] = Hash(RowKey(grid.Get(j, 0)));
        for (int j = 0; j < count; j++) {
            if (j + Ahead < (size_t)count)
                rows.Prefetch(hashes[j + Ahead]);
            rows.Add(j, hashes[j]);
        }
    }

    const std::vector<Entry>& list = entries.list;
    for (size_t i = 0; i < list.size(); i++) {
        if (i + Ahead < list.size())
            rows.Prefetch(list[i + Ahead].hash);
        const Entry& e = list[i];
        int j = rows.First(EntryKey(e.master), e.hash);
        if (j < 0) {
            int n = grid.GetCount();
            grid.Set(n, 0, MarkSpaces(std::string(e.master)));
            grid.Set(n, 1, MarkSpaces(std::string(e.translation)));
            rows.Add(n);
            changed = true;
            continue;
        }
        // Space marking never empties a text, so an empty field fills nothing.
        if (e.translation.empty())
            continue;
        for (; j >= 0; j = rows.Next(j)) {
            if (grid.Get(j, 1).empty()) {
                grid.Set(j, 1, MarkSpaces(std::string(e.translation)));
                changed = true;
            }
        }
    }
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
