/*
 * Splits the filter text at commas into terms. Each term, whole or as "key==value" naming columns
 * by the first letter of their header, becomes a test for a lower-cased substring or for a
 * /regular expression/ over those columns. Identical tests merge into one with a weight. Keeps
 * adds each test's weight per matching column and keeps a row once the hits reach the number of
 * terms, stopping as soon as the outcome is settled. All regular expressions share one budget: the
 * first test whose expression runs away is recorded, and StopMessage explains it.
 */
#include "lexquill/FilterTerms.h"

#include <algorithm>
#include <string_view>

#include "base/RegExp.h"
#include "base/Text.h"

namespace {

// A value between slashes is a regular expression; "/" and "//" give the empty pattern.
bool IsRegexValue(const std::string& value) { return !value.empty() && value.front() == '/' && value.back() == '/'; }

// "/ab/" gives "ab".
std::string RegexPattern(const std::string& value) {
    return value.size() >= 3 ? value.substr(1, value.size() - 2) : std::string();
}

// The data columns whose header's first byte, lower-cased, equals key.
std::vector<int> ColumnsForKey(const std::string& key, const std::vector<std::string>& columnNames) {
    // Only one byte of the header is compared, so the key "e" selects "English", while a longer
    // key such as "en" selects no column.
    std::vector<int> columns;
    for (int c = 0; c < (int)columnNames.size(); c++)
        if (!columnNames[c].empty() && base::ToLower(columnNames[c].substr(0, 1)) == key)
            columns.push_back(c);
    return columns;
}

// "foo, foo" over columns 0 and 1 gives the same identity "p0,1," plus a newline and "foo" for
// both terms, so they merge into one test of weight 2.
std::string TestIdentity(bool regex, const std::vector<int>& columns, const std::string& text) {
    std::string id(1, regex ? 'r' : 'p');
    for (int c : columns)
        id += std::to_string(c) + ",";
    id += '\n';
    id += text;
    return id;
}

}  // namespace

// "ABc" gives "abc". out is reused from row to row, so it is resized first.
void LowerInto(const std::string& s, std::string& out) {
    out.resize(s.size());
    for (size_t i = 0; i < s.size(); i++) {
        unsigned char c = (unsigned char)s[i];
        if (c >= 0x80) {
            // The rest, from this character on, by the full Unicode rules; the ASCII
            // prefix before it lowers the same either way.
            out.resize(i);
            out += base::ToLower(s.substr(i));
            return;
        }
        out[i] = (char)(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
}

// termCount is the number of hits a row needs. A term that matches in two columns adds two hits,
// so for "a,b" a row with "a" in both columns reaches 2 and is kept.
FilterTerms::FilterTerms(const std::string& text, const std::vector<std::string>& columnNames) {
    std::vector<std::string> terms = base::Split(text, ",", false);
    termCount = (int)terms.size();
    for (const std::string& term : terms)
        AddTerm(term, columnNames);
    // The partition reorders tests, which would make the indices stored in testIndex wrong, and no
    // more terms are added after this point.
    testIndex.clear();
    // Plain tests first: they are cheaper, and the first tests often settle the row.
    std::stable_partition(tests.begin(), tests.end(), [](const Test& t) { return t.regex == nullptr; });
    // variableMax is the most hits the tests can add: a test of weight 2 over two columns gives 4.
    for (const Test& t : tests)
        variableMax += t.weight * (long)t.columns.size();
}

FilterTerms::~FilterTerms() = default;

// Only a term that splits into exactly two pieces at "==" is a column search. Any other term is
// searched as a whole in every column.
void FilterTerms::AddTerm(const std::string& term, const std::vector<std::string>& columnNames) {
    std::vector<std::string> pieces = base::Split(term, "==", true);
    if (pieces.size() == 2) {
        std::string key = base::ToLower(base::TrimBoth(pieces[0]));
        AddTest(ColumnsForKey(key, columnNames), base::TrimBoth(pieces[1]), term);
        return;
    }
    std::vector<int> all(columnNames.size());
    for (size_t c = 0; c < all.size(); c++)
        all[c] = (int)c;
    AddTest(std::move(all), base::TrimBoth(term), term);
}

void FilterTerms::AddTest(std::vector<int> columns, const std::string& value, const std::string& term) {
    if (columns.empty())
        return;  // no column searched: never a hit
    bool isRegex = IsRegexValue(value);
    std::string text = isRegex ? RegexPattern(value) : base::ToLower(value);
    base::RegExp* regex = nullptr;
    if (isRegex) {
        regex = CompiledRegex(text);
        if (!regex)
            return;  // a pattern that does not compile matches no cell
    } else if (text.empty()) {
        constantHits += (long)columns.size();  // the empty text is in every cell
        return;
    }
    // emplace returns the existing index for a repeated test, and the weight goes up either way,
    // so a first occurrence gets weight 1.
    auto [it, added] = testIndex.emplace(TestIdentity(isRegex, columns, text), tests.size());
    if (added) {
        Test test;
        test.columns = std::move(columns);
        test.regex = regex;
        test.term = base::TrimBoth(term);
        if (!isRegex)
            test.loweredValue = std::move(text);
        tests.push_back(std::move(test));
    }
    tests[it->second].weight++;
}

// A pattern that fails to compile is cached as null, so each pattern is compiled at most once.
base::RegExp* FilterTerms::CompiledRegex(const std::string& pattern) {
    auto it = regexes.find(pattern);
    if (it == regexes.end()) {
        auto regex = std::make_unique<base::RegExp>(pattern, base::RegExp::UTF8);
        if (!regex->Compile())
            regex.reset();
        else
            regex->SetBudget(&budget);
        it = regexes.emplace(pattern, std::move(regex)).first;
    }
    return it->second.get();
}

// lowered only grows, keeping its strings for reuse, while loweredReady is reset so that each cell
// of the new row is lowered afresh.
void FilterTerms::StartRow(size_t columnCount) {
    if (lowered.size() < columnCount)
        lowered.resize(columnCount);
    loweredReady.assign(columnCount, 0);
}

// A regular expression runs on the cell as stored; a plain test compares against the lower-cased
// cell, which is lowered at most once per row and column.
bool FilterTerms::Matches(const Test& test, int column, const std::vector<std::string>& cells) {
    if (column >= (int)cells.size())
        return false;
    const std::string& cell = cells[column];
    if (test.regex) {
        if (test.regex->Match(cell))
            return true;
        if (test.regex->IsRunaway() && !stoppedTerm)
            stoppedTerm = &test;  // a stopped search is no match
        return false;
    }
    if (!loweredReady[column]) {
        LowerInto(cell, lowered[column]);
        loweredReady[column] = 1;
    }
    return std::string_view(lowered[column]).find(test.loweredValue) != std::string_view::npos;
}

// Unlike Keeps, runs every test on every column, without stopping early.
long FilterTerms::CountHits(const std::vector<std::string>& cells) {
    StartRow(cells.size());
    long hits = constantHits;
    for (const Test& test : tests)
        for (int c : test.columns)
            if (Matches(test, c, cells))
                hits += test.weight;
    return hits;
}

// Example: two terms and tests A (weight 1, two columns) and B (weight 1, one column) give
// possible = 3. If A misses column 0, possible drops to 2; A then misses column 1 and possible
// drops to 1. Before B, hits 0 + 1 < 2, so the row is rejected without running B.
bool FilterTerms::Keeps(const std::vector<std::string>& cells) {
    StartRow(cells.size());
    long hits = constantHits;
    long possible = variableMax;  // hits the tests not yet run could still add
    for (const Test& test : tests) {
        for (int c : test.columns) {
            if (stoppedTerm)
                return false;
            if (hits >= termCount)
                return true;
            if (hits + possible < termCount)
                return false;
            possible -= test.weight;
            if (Matches(test, c, cells))
                hits += test.weight;
        }
    }
    return hits >= termCount;
}

// Gives "" when no search was stopped, and words the reason by whether the budget ran out.
std::string FilterTerms::StopMessage() const {
    if (!stoppedTerm)
        return std::string();
    const std::string why =
        stoppedTerm->regex->IsOverBudget() ? "takes too long on these rows" : "needs too much backtracking";
    return "The filter term '" + stoppedTerm->term + "' " + why + "; the filter was stopped.";
}
