// The main window's find and replace: one run of the engine over the
// translation column, with its backup, its report and the translator's accept
// or refuse; and the dialog's functions that open it, keep its description
// lines in step and start a run.
#include <string>
#include <utility>
#include <vector>

#include "base/RegExp.h"
#include "base/Text.h"
#include "base/Translate.h"
#include "lexquill/FindReplaceEngine.h"
#include "lexquill/lexquill.h"
#include "ui/Prompt.h"

using base::t_;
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

// [SECTION] The dialog

void lexquill::OpenFindReplace() {
    if (!fileLoaded)
        return;
    FindReplaceDialog& d = findReplaceDlg;
    // The two captions stay untranslated on purpose.
    d.searchMethodLabel.SetText("Search Method");
    d.replaceMethodLabel.SetText("Replace Method");
    if (d.IsOpen())
        d.Close();
    d.searchField.SetText(std::string());
    d.replaceField.SetText(std::string());
    d.warningLabel.SetText(t_("Warning! This action cannot be undone."));
    d.Title(ui::DeQtf(t_("Find and Replace")));
    d.searchLabel.SetText(t_("Search for"));

    d.replaceMethodList.Clear();
    d.replaceMethodList.Add(kReplaceKey, t_("REPLACE"));
    d.replaceMethodList.Add(kAppendKey, t_("APPEND"));
    d.replaceMethodList.Add(kPrependKey, t_("PREPEND"));
    d.replaceMethodList.SetData(kReplaceKey);

    d.replaceLabel.SetText(t_("and replace with this"));
    d.closeButton.SetLabel(t_("Close"));
    d.findReplaceButton.SetLabel(t_("Find/Replace"));

    d.searchMethodList.Clear();
    d.searchMethodList.Add(kExactKey, t_("Exact match"));
    d.searchMethodList.Add(kAnyKey, t_("Contains"));
    d.searchMethodList.Add(kLeftKey, t_("Begins with"));
    d.searchMethodList.Add(kRegexKey, t_("Regex"));
    d.searchMethodList.SetData(kAnyKey);

    UpdateFindReplaceTexts();
    auto update = [this] { UpdateFindReplaceTexts(); };
    d.searchMethodList.WhenAction = update;
    d.replaceMethodList.WhenAction = update;
    d.replaceField.WhenAction = update;
    d.searchField.WhenAction = update;
    d.Execute();
}

namespace {

struct SearchText {
    const char* search;
    const char* label;
};
const SearchText SearchTexts[] = {
    {kLeftKey, "Search from begining of cell for this"},
    {kExactKey, "Search for cell content that matches this"},
    {kAnyKey, "Search anywhere in cell for this"},
    {kRegexKey, "Search anywhere in cell for this regex pattern"},
};

struct ReplaceText {
    const char* replace;
    const char* search;
    const char* label;
};
const ReplaceText ReplaceTexts[] = {
    {kReplaceKey, kLeftKey, "and replace ALL cell contents with this"},
    {kReplaceKey, kExactKey, "and replace ALL cell contents with this"},
    {kReplaceKey, kAnyKey, "and replace matching text with this"},
    {kReplaceKey, kRegexKey, "and replace first match with this"},
    {kAppendKey, kLeftKey, "and append cell contents with this"},
    {kAppendKey, kExactKey, "and append cell contents with this"},
    {kAppendKey, kAnyKey, "and append matching text with this"},
    {kPrependKey, kLeftKey, "and prepend with"},
    {kPrependKey, kExactKey, "and prepend with"},
    {kPrependKey, kAnyKey, "and prepend matching text with this"},
};

}  // namespace

void lexquill::UpdateFindReplaceTexts() {
    FindReplaceDialog& d = findReplaceDlg;
    const std::string s = d.searchMethodList.GetData();
    std::string r = d.replaceMethodList.GetData();
    for (const SearchText& entry : SearchTexts) {
        if (s == entry.search)
            d.searchLabel.SetText(t_(entry.label));
    }
    if (s == kRegexKey) {
        // Regular expressions only replace: the replace method is pinned.
        d.replaceMethodList.SetData(kReplaceKey);
        r = kReplaceKey;
    }
    for (const ReplaceText& entry : ReplaceTexts) {
        if (r == entry.replace && s == entry.search)
            d.replaceLabel.SetText(t_(entry.label));
    }
}

void lexquill::FindReplaceAction() {
    FindReplaceDialog& d = findReplaceDlg;
    std::string search = d.searchField.GetData();
    std::string replace = d.replaceField.GetData();
    std::string replaceMethod = d.replaceMethodList.GetData();
    std::string searchMethod = d.searchMethodList.GetData();
    FindReplace(search, replace, replaceMethod, searchMethod);
}

void lexquill::CloseFindReplace() { findReplaceDlg.Close(); }
