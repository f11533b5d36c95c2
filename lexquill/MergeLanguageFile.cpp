// Merging a second language file into the grid: empty translations of rows
// with the same master text are filled, entries the grid lacks are appended.
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Text.h"
#include "lexquill/LanguageFile.h"
#include "lexquill/lexquill.h"
#include "ui/Prompt.h"

namespace {

// The grid rows by match key (the master text with its marker tildes read as
// blanks), each key's rows chained in display order. Visiting a key's chain
// gives exactly the rows a scan of the whole grid would find, in the same order.
class RowsByMaster {
public:
    void Add(const std::string& masterCell, int row) {
        next.push_back(-1);  // rows are added in display order: row == next.size() - 1
        auto [it, inserted] = chains.try_emplace(UnmarkSpaces(masterCell), Chain{row, row});
        if (!inserted) {
            next[it->second.last] = row;
            it->second.last = row;
        }
    }
    int First(const std::string& master) const {
        auto it = chains.find(master);
        return it == chains.end() ? -1 : it->second.first;
    }
    int Next(int row) const { return next[row]; }

private:
    struct Chain {
        int first, last;
    };
    std::unordered_map<std::string, Chain> chains;
    std::vector<int> next;
};

}  // namespace

void lexquill::MergeLanguageFile() {
    if (ui::PromptYesNo("A merge cannot be undone. Do you want to continue?") != 1)
        return;
    std::string path, text;
    if (!ChooseLanguageFile(path) || !ReadLanguageFile(path, text))
        return;
    lastFile.clear();
    grid.Enable(true);

    const bool wasModified = grid.IsModified();
    bool changed = false;
    RowsByMaster rows;
    for (int j = 0; j < grid.GetCount(); j++)
        rows.Add(grid.Get(j, 0), j);

    for (const LanguageLine& line : ParseLanguageLines(text)) {
        if (base::TrimBoth(line.master).empty())
            continue;
        std::string translation = MarkSpaces(line.translation);
        int j = rows.First(line.master);
        if (j < 0) {
            int n = grid.GetCount();
            std::string master = MarkSpaces(line.master);
            grid.Set(n, 0, master);
            grid.Set(n, 1, translation);
            rows.Add(master, n);
            changed = true;
            continue;
        }
        for (; j >= 0; j = rows.Next(j)) {
            if (!translation.empty() && grid.Get(j, 1).empty()) {
                grid.Set(j, 1, translation);
                changed = true;
            }
        }
    }
    grid.Refresh();
    // Appending rows marks the grid; what counts is whether any cell changed.
    if (changed || wasModified)
        grid.SetModify();
    else
        grid.ClearModify();
    fileLoaded = true;
}
