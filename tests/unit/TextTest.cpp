/*
 * Checks the base text routines TrimBoth, ToLower, ToLowerMapped, Split, Replace and IsValidUtf8
 * with tables of input and expected output. ToLower must lower whole UTF-8 characters even when
 * their byte length changes, while invalid bytes, truncated sequences and surrogates pass through
 * untouched. ToLowerMapped also reports, for each output byte, where its character started in the
 * input.
 */
#include "base/Text.h"

#include <gtest/gtest.h>

using namespace base;

TEST(TextTest, TrimBothRemovesBlanksAndControlBytesAtBothEnds) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"  \t\r\n\v\f", ""},
        {" a b ", "a b"},
        {"\tx\n", "x"},
        {"\x01x\x01", "\x01x\x01"},  // only 9..13 and the blank are trimmed
        {"\xC2\xA0x", "\xC2\xA0x"},  // a no-break space is not a blank here
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimBoth(c.in), c.out) << c.in;
}

TEST(TextTest, ToLowerLowersCharactersAndKeepsInvalidBytes) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Save FILE", "save file"},
        {"\xC3\x84\xC3\x96\xC3\x9C", "\xC3\xA4\xC3\xB6\xC3\xBC"},  // ÄÖÜ
        {"\xCE\xA3\xD0\x96", "\xCF\x83\xD0\xB6"},                  // Greek Sigma, Cyrillic Zhe
        {"\xC4\xB0", "i"},                                         // U+0130 becomes one byte
        {"\xC8\xBA", "\xE2\xB1\xA5"},                              // U+023A becomes three bytes
        {"A\xFF"
         "B\xC3",
         "a\xFF"
         "b\xC3"},                           // invalid and truncated bytes
        {"\xED\xA0\x80Z", "\xED\xA0\x80z"},  // a surrogate is not UTF-8
        {std::string("A\0B", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToLower(c.in), c.out) << c.in;
}

TEST(TextTest, ToLowerMappedPointsBackToCharacterStarts) {
    std::vector<long> origin;
    // "I" with dot above (2 bytes -> 1), "A" with stroke (2 bytes -> 3), then "x".
    std::string lowered = ToLowerMapped("\xC4\xB0\xC8\xBAx", origin);
    EXPECT_EQ(lowered, "i\xE2\xB1\xA5x");
    // A byte that starts a lowered character gets the input offset of that character, and a
    // continuation byte gets -1. So "i" maps to 0, the three lowered stroke bytes to 2, -1, -1,
    // and "x" to 4. The extra last entry, 5, is the input length.
    EXPECT_EQ(origin, (std::vector<long>{0, 2, -1, -1, 4, 5}));
}

// A NUL byte ends the input, so "a,b\0,c" yields only "a" and "b". With ignoreEmpty set, an empty
// input gives no pieces at all; without it, it gives one empty piece.
TEST(TextTest, SplitStopsAtNulAndDropsEmptyPieces) {
    struct Case {
        std::string in, delim;
        bool ignoreEmpty;
        std::vector<std::string> out;
    } cases[] = {
        {"a,b,,c", ",", true, {"a", "b", "c"}},
        {"a,b,,c", ",", false, {"a", "b", "", "c"}},
        {",", ",", false, {"", ""}},
        {"", ",", false, {""}},
        {"", ",", true, {}},
        {"a::b", "::", true, {"a", "b"}},
        {std::string("a,b\0,c", 6), ",", true, {"a", "b"}},
        {std::string("a,\0b", 4), ",", false, {"a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.in, c.delim, c.ignoreEmpty), c.out) << c.in;
}

// Replacing "a" with "aa" yields "aa", so the inserted text is not searched again and the loop
// ends.
TEST(TextTest, ReplaceGoesLeftToRightWithoutOverlap) {
    struct Case {
        std::string in, what, with, out;
    } cases[] = {
        {"aaaa", "aa", "b", "bb"}, {"aaa", "aa", "b", "ba"}, {"abc", "x", "y", "abc"},
        {"a", "a", "aa", "aa"},    {"abc", "", "y", "abc"},  {"", "a", "b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replace(c.in, c.what, c.with), c.out) << c.in;
}

TEST(TextTest, IsValidUtf8RejectsMalformedSequences) {
    struct Case {
        std::string in;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"\xC3", false},              // truncated
        {"\xC0\xAF", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\x80", false},              // stray continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.in), c.valid) << c.in;
}
