/*
 * Checks ReplaceAll, ReplaceAllNoCase and SplitCsv against tables of input and expected output.
 * Each table is walked by one loop that names the failing input in its message. The replace cases
 * fix left-to-right, non-overlapping matching, and that an empty search leaves the text alone.
 * They also check that a case-blind search keeps the original bytes of the text outside each
 * match, even where lowering changes a character's byte length. The split cases fix how quotes,
 * doubled quotes, line feeds, NUL bytes and separators of 0x80 or above are handled.
 */
#include "lexquill/TextFunctions.h"

#include <gtest/gtest.h>

namespace {

// One table row: every match of search in text is swapped for replacement, and expected is the
// whole resulting string.
struct ReplaceCase {
    std::string text, search, replacement, expected;
};

TEST(TextFunctionsTest, ReplaceAllIsExactAndNonOverlapping) {
    // In "aaa" the first "aa" is taken at offset 0 and the search resumes at offset 2, where only
    // "a" is left, so the result is "ba". The search is case-sensitive, so "File" stays.
    std::vector<ReplaceCase> cases = {
        {"no match here", "xyz", "Q", "no match here"},
        {"", "a", "b", ""},
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"end.", ".", "!!", "end!!"},
        {"a\r\nb\tc", "\r", "", "a\nb\tc"},
        {"a\r\nb\tc", "\t", "", "a\r\nbc"},
        {"File file", "file", "x", "File x"},
        {"ab", "b", "bb", "abb"},  // the replacement is not searched again
        {"abc", "", "x", "abc"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected) << c.text << " / " << c.search;
}

TEST(TextFunctionsTest, ReplaceAllNoCaseIgnoresCaseOnlyInTheSearch) {
    // Only the search ignores case: the replacement keeps its own case ("aNd"), and replacing "A"
    // with an empty string in "aaa" removes all three letters.
    std::vector<ReplaceCase> cases = {
        {"Save FILE or file", "File", "Datei", "Save Datei or Datei"},
        {"exact EXACT Exact", "eXaCt", "Y", "Y Y Y"},
        {"Mix OF cases", "of", "aNd", "Mix aNd cases"},
        {"\xC3\x84pfel \xC3\xA4PFEL", "\xC3\xA4pfel", "x", "x x"},  // Äpfel äPFEL
        {"aaa", "A", "", ""},
        {"abc", "", "x", "abc"},
        {"no", "yes", "x", "no"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(ReplaceAllNoCase(c.text, c.search, c.replacement), c.expected) << c.text << " / " << c.search;
}

// Letters whose lower case has another UTF-8 length must never be cut in half.
TEST(TextFunctionsTest, ReplaceAllNoCaseFollowsCharactersWhenLengthsChange) {
    const std::string dottedI = "\xC4\xB0";  // U+0130, lowers to "i"
    const std::string aStroke = "\xC8\xBA";  // U+023A, lowers to three bytes
    const std::string cStroke = "\xC8\xBE";  // U+023E, lowers to three bytes
    std::vector<ReplaceCase> cases = {
        {dottedI + "stanbul", "istanbul", "X", "X"},
        {"x" + dottedI + "y iy", "IY", "_", "x_ _"},
        {aStroke + "b " + aStroke + "B", aStroke + "b", "Q", "Q Q"},
        {"a" + aStroke + "c", "c", "X", "a" + aStroke + "X"},
        {cStroke + cStroke + "z", "z", "Z", cStroke + cStroke + "Z"},
        {dottedI + aStroke + "k", "K", "m", dottedI + aStroke + "m"},
        // The lowered text of U+023A ends in bytes that are no character of their own.
        {aStroke + "\xA5", "\xA5", "v", aStroke + "v"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(ReplaceAllNoCase(c.text, c.search, c.replacement), c.expected) << c.text << " / " << c.search;
}

struct SplitCase {
    std::string line;
    std::vector<std::string> fields;
};

// A quote opens a quoted field only at the start of a field, so " \"q\"" and "mid\"dle,x\"" keep
// their quotes and end at the next comma. A backslash escapes nothing, a line feed outside quotes
// splits like the separator, and NUL bytes are dropped from fields.
TEST(TextFunctionsTest, SplitCsvHonoursQuotes) {
    std::vector<SplitCase> cases = {
        {"a,b", {"a", "b"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {",", {"", ""}},
        {"", {""}},
        {"a,", {"a", ""}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"\"\"", {""}},
        {"\"\"\"", {"\""}},
        {"\"", {""}},
        {"\"\"\"\"", {"\""}},
        {"a\nb", {"a", "b"}},
        {"\"a\nb\"", {"a\nb"}},
        {" \"q\",x", {" \"q\"", "x"}},
        {"\"a\\\",b\"", {"a\\", "b\""}},
        {"\"open,a,b\nc", {"\"open,a,b\nc"}},
        {"a\r,b", {"a\r", "b"}},
        {std::string("a\0b,c", 5), {"ab", "c"}},
        {std::string("\0,", 2), {"", ""}},
        {"mid\"dle,x\",y", {"mid\"dle,x\"", "y"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitCsv(c.line, ','), c.fields) << c.line;
}

TEST(TextFunctionsTest, SplitCsvSeparatorsAreBytesBelow0x80) {
    EXPECT_EQ(SplitCsv("a;b,c", ';'), (std::vector<std::string>{"a", "b,c"}));
    EXPECT_EQ(SplitCsv("a\tb", '\t'), (std::vector<std::string>{"a", "b"}));
    // A separator of 0x80 or above never matches, not even the same byte.
    EXPECT_EQ(SplitCsv("a\xC3\xA4"
                       "b",
                       0xC3),
              (std::vector<std::string>{"a\xC3\xA4"
                                        "b"}));
    // 0xA4 is the second byte of the two-byte letter, so splitting on it would cut that character
    // in half.
    EXPECT_EQ(SplitCsv("a\xC3\xA4"
                       "b",
                       0xA4),
              (std::vector<std::string>{"a\xC3\xA4"
                                        "b"}));
}

}  // namespace
