#include "base/RegExp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace base;

namespace {

std::string Repeat(const std::string& unit, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; i++)
        text += unit;
    return text;
}

}  // namespace

TEST(RegExpTest, MatchSearchesUnanchoredAndCaseSensitive) {
    RegExp re("o+b", RegExp::UTF8);
    EXPECT_TRUE(re.Match("foobar"));
    EXPECT_FALSE(re.Match("FOOBAR"));
    EXPECT_FALSE(re.Match(""));
    EXPECT_FALSE(re.IsError());
    EXPECT_EQ(re.GetError(), "");
}

TEST(RegExpTest, UtfModeMatchesCharacters) {
    RegExp re("^.$", RegExp::UTF8);
    EXPECT_TRUE(re.Match("\xC3\xA4"));  // one character of two bytes
    RegExp bytes("^..$", 0);
    EXPECT_TRUE(bytes.Match("\xC3\xA4"));  // without UTF mode a byte is a character
}

// Bytes that are not UTF-8 match nothing, not even "." or a negated class, and
// no match spans them; the valid text around them is found as in any text.
TEST(RegExpTest, TextsWithBrokenBytes) {
    struct Case {
        const char* pattern;
        std::string subject;
        const char* replacement;
        int groups;
        std::string after;
    } cases[] = {
        {"(byte)", "bad \xFF byte", "(word)", 1, "bad \xFF word"},
        {"(y)", "x\xFEy", "(z)", 1, "x\xFEz"},
        {"(\xC3\xA4)", "\xC3\xC3\xA4", "(ae)", 1,
         "\xC3"
         "ae"},  // a lead byte without its continuation
        {"(a)",
         "\xC3"
         "a",
         "(x)", 1, "\xC3x"},
        {"(a)",
         "\xC3"
         "a b",
         "", 1, "\xC3 b"},
        {"(.)", "\xFF\x80z", "(Q)", 1, "\xFF\x80Q"},
        {"^.$", "\xC3", "(Q)", -1, "\xC3"},
        {"(x.y)", "x\xFFy", "(Q)", -1, "x\xFFy"},
        {"([^a])", "\xFF", "(Q)", -1, "\xFF"},
        {"^(b)",
         "\xFF"
         "b",
         "(Q)", -1,
         "\xFF"
         "b"},  // a broken byte is no start of the text
        {"(a)$", "a\xFF", "(Q)", -1, "a\xFF"},
        {"(?<=a)(b)",
         "a\xFF"
         "b",
         "(Q)", -1,
         "a\xFF"
         "b"},
        // Deleting the group would make the euro sign of the broken bytes on either side.
        {"(a)",
         "\xE2"
         "a\x82\xAC",
         "", 1,
         "\xE2"
         "a\x82\xAC"},
        {"(a)(b)",
         "\xE2"
         "ab\x82\xAC",
         "", 2,
         "\xE2"
         "a\x82\xAC"},
        {"(a)",
         "\xE2"
         "a\x82\xAC",
         "(\xE2)", 1, "\xE2\xE2\x82\xAC"},  // a piece as typed is put in
    };
    for (const Case& c : cases) {
        RegExp re(c.pattern, RegExp::UTF8);
        std::string s = c.subject;
        EXPECT_EQ(re.Match(s), c.groups >= 0) << c.pattern;
        EXPECT_EQ(re.Replace(s, c.replacement), c.groups) << c.pattern;
        EXPECT_TRUE(s == c.after) << c.pattern;
    }
}

TEST(RegExpTest, InvalidPatternIsAnErrorAndNeverMatches) {
    RegExp re("a(", RegExp::UTF8);
    EXPECT_TRUE(re.IsError());
    EXPECT_FALSE(re.GetError().empty());
    EXPECT_FALSE(re.Match("a("));
    std::string s = "a(";
    EXPECT_EQ(re.Replace(s, "(x)"), -1);
    re.SetPattern("a\\(");
    EXPECT_FALSE(re.IsError());
    EXPECT_TRUE(re.Match("a("));
}

TEST(RegExpTest, RunawayPatternGivesUpAsNoMatch) {
    RegExp re("(a+)+$", RegExp::UTF8);
    std::string subject(40, 'a');
    subject += 'b';
    EXPECT_FALSE(re.Match(subject));
    EXPECT_TRUE(re.IsRunaway());
    EXPECT_EQ(re.Replace(subject, "(x)"), -1);
    EXPECT_FALSE(re.Match("aaa")) << "a runaway pattern is not tried again";
    re.SetPattern("(a+)+$");
    EXPECT_FALSE(re.IsRunaway());
    EXPECT_TRUE(re.Match("aaa"));
}

TEST(RegExpTest, ReplaceSubstitutesGroupsOfTheFirstMatch) {
    struct Case {
        std::string pattern, replacement, subject, expected;
        int groups;
    } cases[] = {
        {"(colou?r)", "(color)", "Colour colour", "Colour color", 1},
        {"(a)(b)", "(x)", "ab", "x", 2},
        {"(a)(b)", "(x)(y)", "abab", "xyab", 2},
        {"()", "(x)", "abc", "abc", 1},        // a group of empty text stays
        {"(a)(z)?", "(x)(y)", "ab", "xb", 1},  // a group that took no part stays and is not counted
        {"(b)", "pre(x)mid(y)post", "abc", "axc", 1},
        {"(b)", "no pieces", "abc", "ac", 1},
        {"(b)", "(x", "abc", "ac", 1},  // an unclosed piece is no piece
        {"(\xC3\xA4)", "(ae)", "B\xC3\xA4r", "Baer", 1},
        {"((a)b)", "(X)(Y)", "cab", "cX", 2},  // the outer group covers the inner one
        {"(a)b(c)", "(1)(2)", "xabcx", "x1b2x", 2},
        {"(q)", "(x)", "abc", "abc", -1},
        {"a", "(x)", "a", "a", 0},
        // The count is that of the match: its highest group that took part.
        {"(a)|(b)", "(x)(y)", "a", "x", 1},
        {"(a)|(b)", "(x)(y)", "b", "y", 2},
        {"(a)?(b)?(c)?", "(x)(y)(z)", "b", "y", 2},
        {"(a)?(b)?(c)?", "(x)(y)(z)", "q", "q", 0},  // matches empty text at the start
        {"(?:(a)|b)(c)?", "(x)(y)", "b", "b", 0},
    };
    for (const Case& c : cases) {
        RegExp re(c.pattern, RegExp::UTF8);
        std::string s = c.subject;
        EXPECT_EQ(re.Replace(s, c.replacement), c.groups) << c.pattern << " on " << c.subject;
        EXPECT_EQ(s, c.expected) << c.pattern << " on " << c.subject;
    }
}

// Patterns whose work grows linearly with the text run over cells of a megabyte
// and more; the JIT's stack and the interpreter's heap are sized for them.
TEST(RegExpTest, LinearPatternsRunOverLongTexts) {
    struct Case {
        const char* pattern;
        const char* unit;  // the text is this, repeated
        bool matches;
    } cases[] = {
        {"(.)*$", "ab ", true},    {"(a|b| )+", "ab ", true}, {"^(?:(\\d+)|.)*$", "x1 ", true},
        {"^(.*?,)*", "ab,", true}, {"(z+)$", "ab ", false},   {"\\bend\\b", "word ", false},
    };
    for (size_t size : {size_t(5000), size_t(1) << 20, size_t(10) << 20}) {
        for (const Case& c : cases) {
            std::string subject;
            while (subject.size() < size)
                subject += c.unit;
            RegExpBudget budget;
            RegExp re(c.pattern, RegExp::UTF8);
            re.SetBudget(&budget);
            EXPECT_EQ(re.Match(subject), c.matches) << c.pattern << " on " << subject.size() << " bytes";
            EXPECT_FALSE(re.IsRunaway()) << c.pattern << " on " << subject.size() << " bytes";
        }
    }
}

// A long text is searched window by window; the first match and the groups are
// those of one search over the whole text.
TEST(RegExpTest, LongTextsFindTheFirstMatchAcrossWindows) {
    const std::string filler(700 * 1024, 'x');
    struct Case {
        const char* pattern;
        std::string subject;
        int groups;
        std::string after;
    } cases[] = {
        {"(y)", filler + "y" + filler + "y", 1, filler + "Q" + filler + "y"},
        {"(?<=x)(\xC3\xA4)", filler + "\xC3\xA4", 1, filler + "Q"},
        {"^(y)", filler + "y", -1, filler + "y"},
        {"(x+)$", "y" + filler, 1, "yQ"},
        {"(\xC3\xA4)(\xC3\xB6)", std::string(256 * 1024 - 1, 'x') + "\xC3\xA4\xC3\xB6", 2,
         std::string(256 * 1024 - 1, 'x') + "QR"},
        {"()$", filler, 1, filler},
        {"(y)", filler + "\xFF" + filler + "y", 1, filler + "\xFF" + filler + "Q"},
        {"(x\xC3\xA4)", std::string(300 * 1024, '\x80') + "x\xC3\xA4", 1, std::string(300 * 1024, '\x80') + "Q"},
    };
    for (const Case& c : cases) {
        RegExpBudget budget;  // a budget makes the search go window by window
        RegExp re(c.pattern, RegExp::UTF8);
        re.SetBudget(&budget);
        std::string s = c.subject;
        EXPECT_EQ(re.Replace(s, "(Q)(R)"), c.groups) << c.pattern;
        EXPECT_TRUE(s == c.after) << c.pattern;
        EXPECT_FALSE(re.IsRunaway()) << c.pattern;
    }
}

// A pattern slow at every position of one long text: the budget is looked at
// between windows of positions, so the search stops within the budget.
TEST(RegExpTest, BudgetStopsAPatternSlowAtEveryPositionOfOneText) {
    std::string text;
    while (text.size() < 512 * 1024)
        text += "aaaaaaaaaaaaaaaaaab";
    RegExpBudget budget(0.2, 0);
    RegExp re("(a+)+$", RegExp::UTF8);
    re.SetBudget(&budget);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(re.Match(text));
    EXPECT_TRUE(re.IsOverBudget());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30.0)
        << "without windows this search takes many minutes";
}

// Patterns that the JIT counts few steps of while it scans the text again and
// again from one start position: the interpreter, which counts every step,
// decides there, so the search ends within its limit or the budget.
TEST(RegExpTest, PatternSlowFromOneStartPositionStops) {
    std::string unit("jjjj())\0\0", 9);
    struct Case {
        const char* pattern;
        std::string subject;
    } cases[] = {
        {"(()..*.......+n..)(jjjjjj)", Repeat(unit, 100000)},
        {".*.+n", Repeat(unit, 100000)},
        {"(?:.*.+n)+", Repeat(unit, 28)},
        {"(.*)(.*)(.*)(.*)(.*)n", Repeat(unit, 28)},
    };
    for (const Case& c : cases) {
        RegExpBudget budget;
        RegExp re(c.pattern, RegExp::UTF8);
        re.SetBudget(&budget);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(re.Match(c.subject)) << c.pattern;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30.0)
            << c.pattern << ": without a bound this search takes minutes";
    }
}

// The budget bounds a run of searches that are each just fast enough.
TEST(RegExpTest, BudgetStopsAPatternSlowOnEveryText) {
    RegExpBudget budget(0.2);
    RegExp slow("^(a+)+$", RegExp::UTF8);
    slow.SetBudget(&budget);
    const std::string row = "aaaaaaaaaaaaaaaaaab";
    int searched = 0;
    while (searched < 100000 && !slow.IsRunaway()) {
        EXPECT_FALSE(slow.Match(row));
        searched++;
    }
    EXPECT_TRUE(slow.IsRunaway());
    EXPECT_TRUE(slow.IsOverBudget());
    EXPECT_LT(searched, 100000);
    EXPECT_TRUE(budget.IsExhausted());

    // Every other pattern counted against the spent budget gives up too.
    RegExp other("a", RegExp::UTF8);
    other.SetBudget(&budget);
    EXPECT_FALSE(other.Match("a"));
    EXPECT_TRUE(other.IsOverBudget());
}

TEST(RegExpTest, BudgetGrowsWithTheBytesSearched) {
    RegExpBudget budget(0.0);
    RegExp linear("(.)*$", RegExp::UTF8);
    linear.SetBudget(&budget);
    std::string big;
    while (big.size() < (4u << 20))
        big += "ab c";
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(linear.Match(big));
    EXPECT_FALSE(linear.IsRunaway());
    EXPECT_FALSE(budget.IsExhausted());
}

TEST(RegExpTest, RunawayIsNotOverBudget) {
    RegExpBudget budget;
    RegExp re("(a+)+$", RegExp::UTF8);
    re.SetBudget(&budget);
    EXPECT_FALSE(re.Match(std::string(40, 'a') + "b"));
    EXPECT_TRUE(re.IsRunaway());
    EXPECT_FALSE(re.IsOverBudget());
}

TEST(RegExpTest, OneObjectServesManySubjects) {
    RegExp re("(\\d+)", RegExp::UTF8);
    for (int i = 0; i < 1000; ++i) {
        std::string s = "n" + std::to_string(i);
        ASSERT_EQ(re.Replace(s, "(#)"), 1);
        ASSERT_EQ(s, "n#");
    }
}
