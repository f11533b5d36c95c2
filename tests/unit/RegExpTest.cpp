#include "base/RegExp.h"

#include <gtest/gtest.h>

using namespace base;

TEST(RegExpTest, MatchSearchesUnanchoredAndCaseSensitive) {
    RegExp re("o+b", RegExp::UTF8);
    EXPECT_TRUE(re.Match("foobar"));
    EXPECT_FALSE(re.Match("FOOBAR"));
    EXPECT_FALSE(re.Match(""));
    EXPECT_FALSE(re.IsError());
    EXPECT_EQ(re.GetError(), "");
}

TEST(RegExpTest, UtfModeMatchesCharactersAndRejectsInvalidSubjects) {
    RegExp re("^.$", RegExp::UTF8);
    EXPECT_TRUE(re.Match("\xC3\xA4"));  // one character of two bytes
    EXPECT_FALSE(re.Match("\xC3"));
    EXPECT_FALSE(re.Match("\xFF"));
    RegExp any("a", RegExp::UTF8);
    EXPECT_FALSE(any.Match("a\xC3(b"));  // never matches invalid UTF-8
    std::string s = "a\xC3(";
    EXPECT_EQ(any.Replace(s, "(x)"), -1);
    EXPECT_EQ(s, "a\xC3(");
    RegExp bytes("^..$", 0);
    EXPECT_TRUE(bytes.Match("\xC3\xA4"));  // without UTF mode a byte is a character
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
        {"()", "(x)", "abc", "abc", 1},           // a group of empty text stays
        {"(a)(z)?", "(x)(y)", "ab", "xb", 2},     // a group that took no part stays
        {"(b)", "pre(x)mid(y)post", "abc", "axc", 1},
        {"(b)", "no pieces", "abc", "ac", 1},
        {"(b)", "(x", "abc", "ac", 1},             // an unclosed piece is no piece
        {"(\xC3\xA4)", "(ae)", "B\xC3\xA4r", "Baer", 1},
        {"((a)b)", "(X)(Y)", "cab", "cX", 2},      // the outer group covers the inner one
        {"(a)b(c)", "(1)(2)", "xabcx", "x1b2x", 2},
        {"(q)", "(x)", "abc", "abc", -1},
        {"a", "(x)", "a", "a", 0},
    };
    for (const Case& c : cases) {
        RegExp re(c.pattern, RegExp::UTF8);
        std::string s = c.subject;
        EXPECT_EQ(re.Replace(s, c.replacement), c.groups) << c.pattern << " on " << c.subject;
        EXPECT_EQ(s, c.expected) << c.pattern << " on " << c.subject;
    }
}

TEST(RegExpTest, OneObjectServesManySubjects) {
    RegExp re("(\\d+)", RegExp::UTF8);
    for (int i = 0; i < 1000; ++i) {
        std::string s = "n" + std::to_string(i);
        ASSERT_EQ(re.Replace(s, "(#)"), 1);
        ASSERT_EQ(s, "n#");
    }
}
