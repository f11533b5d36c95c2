// The search filter's term evaluation on random filter texts and cells, held
// against a plain evaluation that parses every term afresh for every row and
// compiles every regular expression anew.
//
// Input: the filter text, then the cells row by row (master, translation),
// separated by NUL bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/RegExp.h"
#include "base/Text.h"
#include "lexquill/FilterTerms.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

const std::vector<std::string> columnNames = {"English", "DE-DE UTF-8"};

bool ValueMatches(const std::string& value, const std::string& cell) {
    if (value.size() >= 1 && value.front() == '/' && value.back() == '/') {
        std::string pattern = value.size() >= 3 ? value.substr(1, value.size() - 2) : std::string();
        base::RegExp regex(pattern, base::RegExp::UTF8);
        return regex.Match(cell);  // false when the pattern does not compile
    }
    return base::ToLower(cell).find(base::ToLower(value)) != std::string::npos;
}

long PlainHits(const std::string& filter, const std::vector<std::string>& cells) {
    long hits = 0;
    for (const std::string& term : base::Split(filter, ",", false)) {
        std::vector<std::string> pieces = base::Split(term, "==", true);
        for (size_t c = 0; c < cells.size(); c++) {
            std::string value = base::TrimBoth(term);
            if (pieces.size() == 2) {
                std::string key = base::ToLower(base::TrimBoth(pieces[0]));
                if (base::ToLower(columnNames[c].substr(0, 1)) != key)
                    continue;
                value = base::TrimBoth(pieces[1]);
            }
            if (ValueMatches(value, cells[c]))
                hits++;
        }
    }
    return hits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> pieces = fuzz::Pieces(data, size);
    const std::string filter = base::TrimBoth(pieces[0]);
    if (pieces.size() > 41 || filter.size() > 200)
        return 0;  // the plain evaluation is slow; a few rows find as much
    FilterTerms terms(filter, columnNames);
    fuzz::Check(terms.GetTermCount() == (int)base::Split(filter, ",", false).size(), "T is the number of terms");
    for (size_t i = 1; i < pieces.size(); i += 2) {
        std::vector<std::string> cells = {pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string()};
        long expected = PlainHits(filter, cells);
        fuzz::Check(terms.CountHits(cells) == expected, "hits as counted term by term");
        fuzz::Check(terms.Keeps(cells) == (expected >= terms.GetTermCount()), "a row is kept when it reaches T");
    }
    return 0;
}
