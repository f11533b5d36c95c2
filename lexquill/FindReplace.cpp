// The find-and-replace engine: one run over the translation column, with its
// backup, its report and the translator's accept or refuse.
#include <string>
#include <utility>
#include <vector>

#include "base/RegExp.h"
#include "base/Text.h"
#include "lexquill/FindReplaceEngine.h"
#include "lexquill/lexquill.h"
#include "ui/Prompt.h"

using namespace findreplace;

namespace {

struct RunResult {
    int changes = 0;
    std::string note;  // why a regular expression found nothing: it does not compile, or it ran away
};

// The translation column copied into backup. The texts go into the strings of
// the last backup, which saves allocating them again when the translator runs
// the engine repeatedly.
void CopyTranslations(const ui::GridModel& grid, std::vector<std::string>& backup) {
    backup.resize(grid.GetCount());
    for (int r = 0; r < (int)backup.size(); r++)
        backup[r].assign(grid.Get(r, 1));
}

// Exact, contains and begins with: every qualifying cell is rewritten and counts
// once. Each row is copied into the backup just before it is tested, so that
// the test reads the text while the copy still has it in the cache.
constexpr int PrefetchRows = 8;

RunResult RunPlain(ui::GridModel& grid, std::vector<std::string>& backup, CellRule& rule) {
    RunResult result;
    backup.resize(grid.GetCount());
    std::string newText;
    const int count = (int)backup.size();
    for (int r = 0; r < count; r++) {
        // The texts live in separate blocks; asking for those a few rows ahead
        // early lets their loads overlap with the work on this row.
        if (r + PrefetchRows < count) {
            __builtin_prefetch(grid.Get(r + PrefetchRows, 1).data());
            __builtin_prefetch(backup[r + PrefetchRows].data(), 1);
        }
        const std::string& cell = backup[r].assign(grid.Get(r, 1));
        if (rule.Apply(cell, newText)) {
            // Moving hands the cell's old buffer back to newText for the next row.
            grid.Set(r, 1, std::move(newText));
            result.changes++;
        }
    }
    return result;
}

// The regular-expression method: the first match of each cell has its groups
// replaced by the pieces of replace; n sums the groups of each match. A pattern
// that a guard stops (it runs away on a cell, or the run's budget of time is
// spent) ends the run with nothing changed.
RunResult RunRegex(ui::GridModel& grid, const std::vector<std::string>& cells, const std::string& search,
                   const std::string& replace) {
    RunResult result;
    base::RegExpBudget budget;
    base::RegExp regex(base::RegExp::UTF8);
    regex.SetPattern(RegexPattern(search));
    regex.SetBudget(&budget);
    if (!regex.Compile()) {
        result.note = "Invalid regular expression: " + regex.GetError();
        return result;
    }
    // Replace runs the one search that decides whether the cell matches, so a
    // cell is searched once; it gives -1 exactly where Match would be false.
    std::string cell;
    for (int r = 0; r < (int)cells.size(); r++) {
        if (IsBlank(cells[r]))
            continue;
        cell.assign(cells[r]);
        int groups = regex.Replace(cell, replace);
        if (regex.IsRunaway()) {
            // Nothing of a run that cannot finish is kept.
            for (int done = 0; done < r; done++)
                grid.Set(done, 1, cells[done]);
            result.changes = 0;
            result.note = regex.IsOverBudget()
                              ? "The regular expression takes too long on these texts; the search was stopped."
                              : "The regular expression needs too much backtracking; the search was stopped.";
            break;
        }
        if (groups < 0)
            continue;
        grid.Set(r, 1, cell);
        result.changes += groups;
    }
    return result;
}

}  // namespace

void lexquill::FindReplace(std::string search, std::string replace, std::string replaceMethod,
                           std::string searchMethod) {
    grid.EndEdit(true, false, true);
    if (search.empty()) {
        ui::PromptOK("Enter search criteria, and try again.");
        return;
    }
    // Every run, even a refused one, leaves the column as it was in the backup.
    const int count = grid.GetCount();
    const ReplaceMethod how = ReplaceMethodOf(replaceMethod);
    const SearchMethod where = SearchMethodOf(searchMethod);
    std::string refusal = StarRefusal(MakeNeedle(search), how, where);
    if (!refusal.empty()) {
        CopyTranslations(grid.GetModel(), translationBackup);
        ui::PromptOK(refusal);
        return;
    }

    RunResult result;
    if (how == ReplaceMethod::Replace && where == SearchMethod::Regex) {
        CopyTranslations(grid.GetModel(), translationBackup);
        replace = RegexReplacement(replace);
        grid.ChangeRows([&](ui::GridModel& rows) { result = RunRegex(rows, translationBackup, search, replace); });
    } else {
        CellRule rule(search, replace, how, where);
        grid.ChangeRows([&](ui::GridModel& rows) { result = RunPlain(rows, translationBackup, rule); });
    }

    if (result.changes > 0) {
        if (ui::PromptYesNo(FoundReport(how, result.changes, search, replace)) != 1) {
            grid.ChangeRows([&](ui::GridModel& rows) {
                for (int r = 0; r < count; r++)
                    rows.Set(r, 1, translationBackup[r]);
            });
        }
    } else {
        ui::PromptOK(NotFoundReport(how, search, grid.GetColumnName(1), result.note));
    }
    grid.SetModify();
}
