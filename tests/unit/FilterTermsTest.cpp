#include "lexquill/FilterTerms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Text.h"

namespace {

const std::vector<std::string> kHeaders = {"English", "Translation de-DE.UTF-8"};

struct TermCase {
    const char* filter;  // as the run passes it: already trimmed
    const char* master;
    const char* translation;
    long hits;
    int terms;
};

// Each row: the hits a filter text gives one row, and T. The row is kept when hits >= T.
const TermCase kCases[] = {
    // Plain text, any case, either column.
    {"abc", "xABCx", "", 1, 1},
    {"abc", "Abc", "abc", 2, 1},
    {"abc", "ab", "c", 0, 1},
    {"ÉCOLE", "une école", "", 1, 1},
    // Hits count (term, column) pairs: both cells holding abc make up for a missing def.
    {"abc,def", "abc", "abc", 2, 2},
    {"abc,def", "abc", "", 1, 2},
    {"abc,def", "abc", "def", 2, 2},
    {"abc,abc", "abc", "abc", 4, 2},
    // Empty terms hit every column of every row.
    {"abc,", "x", "y", 2, 2},
    {",,,", "", "", 8, 4},
    // Qualified terms: the key picks the column by its header's first letter.
    {"e==abc", "abc", "", 1, 1},
    {"e==abc", "", "abc", 0, 1},
    {"E==ABC", "xabcx", "", 1, 1},
    {"t==abc", "", "ABC", 1, 1},
    {"e == abc", "abc", "abc", 1, 1},
    {"x==abc", "abc", "abc", 0, 1},
    {"en==abc", "abc", "abc", 0, 1},
    // "==" with nothing on one side leaves one piece: the whole term is plain text.
    {"==abc", "abc", "==ABC", 1, 1},
    {"abc==", "abc==", "abc", 1, 1},
    // A blank key selects no column; a blank value is the empty text.
    {"abc, ==abc", "abc", "abc", 2, 2},
    {"e== ,abc", "x", "abc", 2, 2},
    {"e== ,abc", "x", "y", 1, 2},
    // Three pieces: plain text as a whole.
    {"a==b==c", "a==b==c", "", 1, 1},
    {"a==b==c", "b", "c", 0, 1},
    // A comma always cuts, also inside slashes: two plain terms.
    {"/a{1,2}/", "/a{1", "2}/", 2, 2},
    {"/a{1,2}/", "aa", "", 0, 2},
    // Regular expressions: case-sensitive, on the cell as stored.
    {"t==/^$/", "abc", "", 1, 1},
    {"t==/^$/", "", "x", 0, 1},
    {"e==/b+c/", "abbc", "abbc", 1, 1},
    {"/^A/", "Apple", "", 1, 1},
    {"/^A/", "apple", "", 0, 1},
    {"/ABC/", "ABC", "abc", 1, 1},
    {"/", "", "x", 2, 1},
    {"//", "", "", 2, 1},
    {"/(/", "(", "(", 0, 1},
    {"/(/,abc", "abc", "abc", 2, 2},
    {"/a/b/", "a/b", "", 1, 1},
    // In a cell that is not UTF-8, patterns find its valid text and plain text is found.
    {"/a/", "a\xff", "a", 2, 1},
    {"/", "\xff", "", 2, 1},
    {"/^./",
     "\xff"
     "a",
     "", 0, 1},
    {"a", "a\xff", "", 1, 1},
};

TEST(FilterTerms, HitsAndTermCountPerRow) {
    for (const TermCase& tc : kCases) {
        SCOPED_TRACE(std::string("filter '") + tc.filter + "' on '" + tc.master + "' / '" + tc.translation + "'");
        FilterTerms terms(tc.filter, kHeaders);
        std::vector<std::string> cells = {tc.master, tc.translation};
        EXPECT_EQ(terms.GetTermCount(), tc.terms);
        EXPECT_EQ(terms.CountHits(cells), tc.hits);
        EXPECT_EQ(terms.Keeps(cells), tc.hits >= tc.terms);
    }
}

TEST(FilterTerms, OneFilterJudgesManyRowsAlike) {
    // Buffers are reused from row to row: a long lower-cased cell must not leak into a shorter one.
    FilterTerms terms("t==ab", kHeaders);
    EXPECT_TRUE(terms.Keeps({"", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXAB"}));
    EXPECT_FALSE(terms.Keeps({"", "A"}));
    EXPECT_FALSE(terms.Keeps({"", ""}));
    EXPECT_TRUE(terms.Keeps({"", "ÄAB"}));
    EXPECT_FALSE(terms.Keeps({"", "Ä"}));
}

TEST(FilterTerms, HeadersDecideTheKeys) {
    FilterTerms terms("k==x", {"Key", "kind", ""});
    EXPECT_EQ(terms.CountHits({"x", "x", "x"}), 2);
}

TEST(FilterTerms, ManyCommasGiveManyEmptyTerms) {
    FilterTerms terms(std::string(10000, ','), kHeaders);
    EXPECT_EQ(terms.GetTermCount(), 10001);
    EXPECT_EQ(terms.CountHits({"a", "b"}), 20002);
    EXPECT_TRUE(terms.Keeps({"a", "b"}));
}

TEST(FilterTerms, HugeTermsAreHandled) {
    std::string big(100 * 1024, 'a');
    std::string cell = "x" + big + "x";
    FilterTerms plain(big, kHeaders);
    EXPECT_TRUE(plain.Keeps({cell, ""}));
    EXPECT_FALSE(plain.Keeps({"aaa", ""}));
    // PCRE2 may find a pattern this long too large to compile; then the term matches
    // nothing. Either way the run goes on and judges each row once.
    FilterTerms regex("/" + big + "/", kHeaders);
    bool keepsLongCell = regex.Keeps({cell, ""});
    EXPECT_EQ(regex.CountHits({cell, ""}), keepsLongCell ? 1 : 0);
    EXPECT_FALSE(regex.Keeps({"aaa", ""}));
}

// Once the pattern runs away on one row it matches no further row: trying it
// again on each of 200,000 rows would freeze the window for minutes.
TEST(FilterTerms, RunawayPatternGivesUpInsteadOfHanging) {
    FilterTerms terms("/(a+)+$/", kHeaders);
    EXPECT_TRUE(terms.Keeps({"aaa", ""}));
    EXPECT_FALSE(terms.Keeps({std::string(5000, 'a') + "!", ""}));
    EXPECT_FALSE(terms.Keeps({"aaa", ""}));
}

TEST(FilterTerms, LowerIntoAgreesWithToLower) {
    const char* texts[] = {"", "ABC xyz 09", "ÄÖÜ Straße", "MiXeD\xff\xfe bytes", "İSTANBUL"};
    std::string buffer = "left over from an earlier, longer row";
    for (const char* text : texts) {
        LowerInto(text, buffer);
        EXPECT_EQ(buffer, base::ToLower(text)) << text;
    }
}

}  // namespace
