// The search filter's terms. The filter text is cut at every comma into terms;
// a row is kept when the (term, column) pairs that match it number at least T,
// the number of terms. Each term is parsed once per run, each distinct regular
// expression compiled once, so judging a row costs only the matching itself.
//
// A term "key==value" (exactly two non-empty pieces around "==") searches the
// columns whose header starts with the key's letter; any other term searches
// every column with the whole trimmed term. A value between slashes is a
// case-sensitive regular expression; any other value is found as lower-cased
// text in the lower-cased cell.
//
// The regular expressions of one filter share one budget of time. When a guard
// stops one of them (it runs away on a cell, or the budget is spent), the
// filter is stopped: its rows must not be judged by a pattern that gave up.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/RegExp.h"

class FilterTerms {
public:
    // text: the trimmed filter text; columnNames: the header text of each data column.
    FilterTerms(const std::string& text, const std::vector<std::string>& columnNames);
    ~FilterTerms();
    FilterTerms(const FilterTerms&) = delete;
    FilterTerms& operator=(const FilterTerms&) = delete;

    // T: the number of commas in the text plus one.
    int GetTermCount() const { return termCount; }

    // cells holds the row's texts, one per data column, in column order.
    // The number of (term, column) pairs that match.
    long CountHits(const std::vector<std::string>& cells);
    // True when the row reaches T hits; stops as soon as the outcome is known.
    bool Keeps(const std::vector<std::string>& cells);

    // True once a guard stopped a regular expression; the results of the row
    // being judged then and of every row after it mean nothing.
    bool IsStopped() const { return stoppedTerm != nullptr; }
    // Why, for the translator: the message names the term.
    std::string StopMessage() const;

private:
    // One distinct test of a value on a set of columns, standing for every term
    // that parses to it (identical terms add the same hits).
    struct Test {
        std::vector<int> columns;
        long weight = 0;                // how many terms it stands for
        base::RegExp* regex = nullptr;  // null: plain text
        std::string loweredValue;
        std::string term;  // the first term it stands for, trimmed, as typed
    };

    void AddTerm(const std::string& term, const std::vector<std::string>& columnNames);
    void AddTest(std::vector<int> columns, const std::string& value, const std::string& term);
    base::RegExp* CompiledRegex(const std::string& pattern);
    bool Matches(const Test& test, int column, const std::vector<std::string>& cells);
    void StartRow(size_t columnCount);

    base::RegExpBudget budget;
    const Test* stoppedTerm = nullptr;
    int termCount = 0;
    long constantHits = 0;  // from terms whose hits do not depend on the row
    long variableMax = 0;   // the most hits the other tests can add
    std::vector<Test> tests;
    std::unordered_map<std::string, size_t> testIndex;                       // a test's identity -> its place in tests
    std::unordered_map<std::string, std::unique_ptr<base::RegExp>> regexes;  // by pattern
    // Per row: each cell lower-cased at most once, into buffers kept across rows.
    std::vector<std::string> lowered;
    std::vector<char> loweredReady;
};

// ToLower that reuses out's buffer; texts of plain ASCII need no allocation.
void LowerInto(const std::string& s, std::string& out);
