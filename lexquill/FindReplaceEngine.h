// The pure parts of find and replace: method keys, the cell tests, the new
// cell texts, the regular-expression set-up and the report texts. No grid and
// no message box here; lexquill::FindReplace drives them over the grid.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "lexquill/FindReplaceKeys.h"

namespace findreplace {

enum class ReplaceMethod { Replace, Append, Prepend, None };
enum class SearchMethod { Exact, Contains, BeginsWith, Regex, None };

// kReplaceKey, kAppendKey, kPrependKey; anything else is None.
ReplaceMethod ReplaceMethodOf(const std::string& key);
// kExactKey, kAnyKey, kLeftKey, kRegexKey; anything else is None.
SearchMethod SearchMethodOf(const std::string& key);

// The search text trimmed at both ends and lowered: what the plain methods compare with.
std::string MakeNeedle(const std::string& search);

// The message that refuses the needle "*" for this combination, or "" when the run goes on.
std::string StarRefusal(const std::string& needle, ReplaceMethod replace, SearchMethod search);

// True when text is empty or holds only blanks and the control bytes 9..13.
bool IsBlank(const std::string& text);

// Finds a needle of ASCII bytes outside A-Z in texts with A-Z lowered, without
// lowering them: Find gives FoldAscii(text).find(needle, from).
class FoldedFinder {
public:
    explicit FoldedFinder(std::string lowerNeedle);
    size_t Find(const char* text, size_t size, size_t from) const;

private:
    std::string needle;
};

// Decides which cells qualify and what they become, for the methods exact,
// contains and begins with. One instance serves a whole run and reuses its
// buffer, so that a cell is lowered at most once by the test.
class CellRule {
public:
    CellRule(const std::string& search, const std::string& replace, ReplaceMethod replaceMethod,
             SearchMethod searchMethod);
    // True when the cell qualifies; newText then holds what it becomes.
    bool Apply(const std::string& cell, std::string& newText);

private:
    bool Test(const std::string& cell);
    bool EqualsNeedle(const char* text, size_t size);
    bool BeginsWithNeedle(const std::string& cell);
    void Substitute(const std::string& cell, std::string& out) const;

    std::string search, replace, needle, occurrenceText;
    ReplaceMethod replaceMethod;
    SearchMethod searchMethod;
    bool starMatchesAll;              // append or prepend with "exact" and the needle "*"
    bool asciiSearch;                 // the search text is plain ASCII
    bool searchHasIK;                 // its lowered form holds an "i" or a "k"
    FoldedFinder findNeedle;          // the needle, in cells with A-Z folded
    FoldedFinder findSearch;          // the search text with A-Z folded, likewise
    size_t firstHit = 0;              // where the folded test found the needle
    bool folded = false;              // the cell with only A-Z folded finds the needle where its lowering does
    std::string lowered;              // the cell lowered, when it had to be
    std::vector<long> loweredOrigin;  // for each byte of lowered, where its character starts in the cell
};

// The pattern of the regular-expression method: the search text trimmed,
// "/.../" unwrapped, and wrapped in one group when it has no parenthesis.
std::string RegexPattern(const std::string& search);
// The replace text wrapped in one piece when it has no parenthesis.
std::string RegexReplacement(const std::string& replace);

// Escapes text for a place inside rich text, so that every character shows as
// typed (a line feed included) while the markup around it keeps working.
std::string EscapeRichText(const std::string& text);

// The report after a run with n >= 1 changes: the question whether to keep them.
// replace is the replace text as the run used it.
std::string FoundReport(ReplaceMethod method, int n, const std::string& search, const std::string& replace);
// The report when nothing changed. header is the translation column's header.
// A non-empty note adds a paragraph, e.g. why the regular expression failed.
std::string NotFoundReport(ReplaceMethod method, const std::string& search, const std::string& header,
                           const std::string& note = std::string());

}  // namespace findreplace
