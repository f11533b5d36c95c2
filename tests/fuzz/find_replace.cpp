// Find and replace on a headless main window: random search and replace texts,
// every method the dialog offers, random translations, the changes accepted or
// refused. The translation column afterwards is held against a plain
// evaluation of each method, cell by cell.
//
// Input: one byte choosing the method and the answer, then the search text, the
// replace text and the translations, separated by NUL bytes.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/RegExp.h"
#include "base/Text.h"
#include "lexquill/FindReplaceKeys.h"
#include "lexquill/TextFunctions.h"
#include "lexquill/lexquill.h"
#include "tests/fuzz/FuzzInput.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

using namespace findreplace;

struct Method {
    const char* replace;
    const char* search;
};
// The combinations the dialog passes: "regex" goes with "replace" only.
const Method methods[] = {{kReplaceKey, kExactKey}, {kReplaceKey, kAnyKey},   {kReplaceKey, kLeftKey},
                          {kReplaceKey, kRegexKey}, {kAppendKey, kExactKey},  {kAppendKey, kAnyKey},
                          {kAppendKey, kLeftKey},   {kPrependKey, kExactKey}, {kPrependKey, kAnyKey},
                          {kPrependKey, kLeftKey}};

bool Blank(const std::string& s) { return base::TrimBoth(s).empty(); }

// The byte length of the character at cell[i]: a well-formed UTF-8 sequence,
// or a single byte that is not part of one.
size_t CharacterLength(const std::string& cell, size_t i) {
    for (size_t len = 1; len <= 4 && i + len <= cell.size(); len++)
        if (base::IsValidUtf8(cell.substr(i, len)))
            return len;
    return 1;
}

// "Begins with": the first whole characters of cell lower into needle, or, as
// before characters were compared, the lowered first bytes, as many as needle has.
bool BeginsWith(const std::string& cell, const std::string& needle) {
    if (base::ToLower(cell.substr(0, needle.size())) == needle)
        return true;
    for (size_t k = 0;; k += CharacterLength(cell, k)) {
        if (base::ToLower(cell.substr(0, k)) == needle)
            return true;
        if (k >= cell.size())
            return false;
    }
}

// The plain methods on one cell: true when it qualifies, with its new text.
bool PlainRule(const Method& m, const std::string& search, const std::string& replace, const std::string& cell,
               std::string& out) {
    const std::string needle = base::ToLower(base::TrimBoth(search));
    const std::string how = m.replace, where = m.search;
    bool qualifies;
    if (where == kExactKey)
        qualifies = base::ToLower(cell) == needle || (how != kReplaceKey && needle == "*");
    else if (where == kLeftKey)
        qualifies = BeginsWith(cell, needle);
    else
        qualifies = base::ToLower(cell).find(needle) != std::string::npos;
    if (!qualifies || Blank(cell))
        return false;
    if (where == kAnyKey)
        out = ReplaceAllNoCase(cell, search,
                               how == kAppendKey    ? search + replace
                               : how == kPrependKey ? replace + search
                                                    : replace);
    else
        out = how == kAppendKey ? cell + replace : how == kPrependKey ? replace + cell : replace;
    return true;
}

bool HasParenthesis(const std::string& s) { return s.find_first_of("()") != std::string::npos; }

// The regular-expression method on one cell: the groups it replaced (-1: none).
int RegexRule(const std::string& search, const std::string& replace, std::string& cell) {
    std::string pattern = base::TrimBoth(search);
    if (pattern.size() >= 1 && pattern.front() == '/' && pattern.back() == '/')
        pattern = pattern.size() >= 3 ? pattern.substr(1, pattern.size() - 2) : std::string();
    if (!HasParenthesis(pattern))
        pattern = "(" + pattern + ")";
    std::string pieces = HasParenthesis(replace) ? replace : "(" + replace + ")";
    base::RegExp regex(pattern, base::RegExp::UTF8);
    if (Blank(cell) || !regex.Match(cell))
        return -1;
    return regex.Replace(cell, pieces);
}

bool Refused(const Method& m, const std::string& search) {
    if (search.empty())
        return true;
    const std::string how = m.replace, where = m.search;
    return base::ToLower(base::TrimBoth(search)) == "*" && (how == kReplaceKey || where == kAnyKey);
}

struct Editor {
    ui::HeadlessSession session;
    lexquill window;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Editor* editor = new Editor;  // one window for the whole run, as building one is slow
    if (size < 1)
        return 0;
    const Method& method = methods[data[0] % 10];
    const bool accept = (data[0] / 10) % 2 == 0;
    std::vector<std::string> pieces = fuzz::Pieces(data + 1, size - 1);
    if (pieces.size() < 3 || pieces.size() > 40)
        return 0;
    const std::string search = pieces[0], replace = pieces[1];
    const std::vector<std::string> cells(pieces.begin() + 2, pieces.end());

    ui::GridCtrl& grid = editor->window.grid;
    grid.SetRowCount((int)cells.size());
    for (size_t r = 0; r < cells.size(); r++)
        grid.Set((int)r, 1, cells[r]);
    ui::HeadlessBackend& backend = editor->session.backend;
    backend.ClearRecords();
    backend.Answer(accept ? 1 : 0);
    editor->window.FindReplace(search, replace, method.replace, method.search);

    std::vector<std::string> expected = cells;
    long changes = 0;
    if (!Refused(method, search)) {
        for (std::string& cell : expected) {
            std::string out = cell;
            if (std::string(method.search) == kRegexKey) {
                changes += std::max(RegexRule(search, replace, out), 0);
            } else if (PlainRule(method, search, replace, cell, out)) {
                changes++;
            }
            cell = out;
        }
    }
    if (changes == 0 || !accept)
        expected = cells;
    fuzz::Check(backend.messages.size() == 1, "every run ends with one message");
    fuzz::Check((backend.messages[0].buttons == ui::MessageButtons::YesNo) == (changes > 0),
                "the question is asked when something changed");
    for (size_t r = 0; r < cells.size(); r++)
        fuzz::Check(grid.Get((int)r, 1) == expected[r], "each translation as the method makes it");
    backend.ClearRecords();
    return 0;
}
