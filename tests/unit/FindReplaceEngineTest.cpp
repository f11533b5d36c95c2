// The pure parts of find and replace: needle, "*" rules, cell tests and new
// texts, the regular-expression set-up and the report texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/Text.h"
#include "base/Utf8.h"
#include "lexquill/FindReplaceEngine.h"
#include "lexquill/TextFunctions.h"
#include "ui/Prompt.h"

using namespace findreplace;

namespace {

// The message box's view of rich text: paragraphs joined by line feeds, bold runs marked with *...*.
std::string Shown(const std::string& qtf) {
    // Renders rich text the way the message box shows it. Each paragraph from ParseQtf becomes one
    // line, joined by "\n" with none before the first, and bold runs are wrapped in asterisks. For
    // example, a paragraph "A" followed by a paragraph holding bold "B" gives "A\n*B*".
    std::string out;
    bool first = true;
    for (const ui::Paragraph& p : ui::ParseQtf(qtf)) {
        if (!first)
            out += '\n';
        first = false;
        for (const ui::TextRun& run : p)
            out += run.bold ? "*" + run.text + "*" : run.text;
    }
    return out;
}

}  // namespace

// MakeNeedle trims blanks, tabs and line feeds at both ends and lowers non-ASCII letters as well.
// A text of only blanks gives "".
TEST(FindReplaceEngine, NeedleIsTrimmedAndLowered) {
    EXPECT_EQ(MakeNeedle(" \tFoO Bar\n "), "foo bar");
    EXPECT_EQ(MakeNeedle("   "), "");
    EXPECT_EQ(MakeNeedle("ÄÖÜ"), "äöü");
}

// StarRefusal returns the refusal message for a needle of "*", and an empty string when it is
// allowed. With Replace, every search method is refused with one message. Append and Prepend each
// have their own wording with Contains, but are allowed with Exact and BeginsWith. "**" is not
// refused.
TEST(FindReplaceEngine, StarRefusals) {
    struct Case {
        std::string search;
        ReplaceMethod replace;
        SearchMethod method;
        std::string message;
    };
    const std::string withReplace = "You cannot use '*' with Replace.";
    const Case cases[] = {
        {"*", ReplaceMethod::Replace, SearchMethod::Exact, withReplace},
        {" * ", ReplaceMethod::Replace, SearchMethod::Contains, withReplace},
        {"*", ReplaceMethod::Replace, SearchMethod::BeginsWith, withReplace},
        {"\t*", ReplaceMethod::Replace, SearchMethod::Regex, withReplace},
        {"*", ReplaceMethod::Append, SearchMethod::Contains, "You cannot use '*' for part word match."},
        {"*", ReplaceMethod::Prepend, SearchMethod::Contains, "The 'Contains' Search Method cannot use '*'"},
        {"*", ReplaceMethod::Append, SearchMethod::Exact, ""},
        {"*", ReplaceMethod::Prepend, SearchMethod::BeginsWith, ""},
        {"**", ReplaceMethod::Replace, SearchMethod::Exact, ""},
    };
    // The search text passes through MakeNeedle first, which is why " * " and "\t*" are refused
    // just like "*".
    for (const Case& c : cases)
        EXPECT_EQ(StarRefusal(MakeNeedle(c.search), c.replace, c.method), c.message) << "'" << c.search << "'";
}

// CellRule::Apply tells whether a cell qualifies and fills newText. Contains rewrites every
// case-insensitive occurrence; Exact and BeginsWith act on the whole cell. With Append or Prepend
// under Contains, each occurrence becomes the search text as typed plus the addition. For example,
// "world" with "!" turns "Hello World" into "Hello world!". With "foo " typed, the trimmed needle
// "foo" qualifies the cell, but "foo " itself is absent, so the text stays unchanged.
TEST(FindReplaceEngine, CellRules) {
    struct Case {
        ReplaceMethod replace;
        SearchMethod method;
        std::string search, with, cell;
        bool qualifies;
        std::string newText;  // when it qualifies
    };
    // Short names keep each table row on one line.
    const auto R = ReplaceMethod::Replace, A = ReplaceMethod::Append, P = ReplaceMethod::Prepend;
    const auto X = SearchMethod::Exact, C = SearchMethod::Contains, L = SearchMethod::BeginsWith;
    const Case cases[] = {
        {R, C, "foo", "bar", "A Foo and a FOO", true, "A bar and a bar"},
        {A, C, "world", "!", "Hello World", true, "Hello world!"},
        {P, C, "world", "!", "Hello World", true, "Hello !world"},
        // Qualifies by the trimmed needle, replaces S as typed: counted but unchanged.
        {A, C, "foo ", "!", "the foo", true, "the foo"},
        {R, X, "foo", "x", "FOO", true, "x"},
        {R, X, "foo", "x", "~foo", false, ""},
        {R, X, "foo", "x", "foo bar", false, ""},
        {R, X, " foo ", "x", "foo", true, "x"},
        {A, X, "grüße", "!", "GRÜSSE", false, ""},
        {A, X, "grüße", "!", "GRÜßE", true, "GRÜßE!"},
        {R, L, "Ab", "x", "abc", true, "x"},
        {R, L, "Ab", "x", "ABX", true, "x"},
        {R, L, "Ab", "x", "a", false, ""},
        {P, L, "Ab", ">", "abc", true, ">abc"},
        {A, L, "*", "!", "*x", true, "*x!"},
        {A, L, "*", "!", "x*", false, ""},
        {A, X, "*", "!", "anything", true, "anything!"},
        {P, X, " * ", "<", "text", true, "<text"},
        // Blank and empty cells never qualify.
        {A, X, "*", "!", " \t ", false, ""},
        {R, C, " ", "x", "", false, ""},
        {R, L, " ", "x", "\n", false, ""},
        // A search text of blanks: the needle is empty.
        {R, X, "  ", "x", "abc", false, ""},
        {R, L, "  ", "x", "abc", true, "x"},
        {R, C, "  ", "_", "a  b", true, "a_b"},
        {R, C, "  ", "_", "ab", true, "ab"},
        // Bytes that are not UTF-8 are compared as they are.
        {R, C, "\xff", "x",
         "a\xff"
         "b",
         true, "axb"},
        {R, X, "foo", "x", "\xc3", false, ""},
        // The two characters that lower into ASCII: U+0130 and the Kelvin sign U+212A.
        {R, C, "fix", "_", "a F\xC4\xB0X b", true, "a _ b"},
        {R, C, "k", "_",
         "\xE2\x84\xAA"
         "elvin k",
         true, "_elvin _"},
        {A, C, "x", "!", "\xC4\xB0x", true, "\xC4\xB0x!"},
        {R, X, "ik", "x", "\xC4\xB0\xE2\x84\xAA", true, "x"},
        {R, X, "ok", "x", "O\xE2\x84\xAA", true, "x"},
        {R, X, "oo", "x", "O\xC3\x96", false, ""},
        {R, L, "ki", "x", "\xE2\x84\xAA\xC4\xB0ng", true, "x"},
        {R, L, "x", "y", "X\xC4\xB0", true, "y"},
        {R, L, "ab", "x", "A\xC3\x9F", false, ""},
        {R, L, "aß", "x", "A\xC3\x9F", true, "x"},
        {R, C, "GRÖSSE", "x", "die größe", false, ""},
        {P, C, "Größe", "<", "die GRÖßE und größe", true, "die <Größe und <Größe"},
        // Letters whose lower case has another UTF-8 length: U+0130 (two bytes to
        // one), the Kelvin sign (three to one), U+023A (two to three). Every method
        // compares whole characters.
        {R, L, "istanbul", "x", "\xC4\xB0stanbul", true, "x"},
        {A, L, "\xC4\xB0stanbul", "!", "\xC4\xB0STANBUL", true, "\xC4\xB0STANBUL!"},
        {P, L, "ist", "<", "\xC4\xB0stanbul", true, "<\xC4\xB0stanbul"},
        {R, L, "kel", "x",
         "\xE2\x84\xAA"
         "ELVIN",
         true, "x"},
        {A, L,
         "\xC8\xBA"
         "b",
         "!",
         "\xC8\xBA"
         "bc",
         true,
         "\xC8\xBA"
         "bc!"},
        {R, L, "\xE2\xB1\xA5", "x", "\xC8\xBA", true, "x"},
        {R, L, "i", "x", "\xC4\xB0", true, "x"},
        {R, L, "is", "x", "\xC4\xB0", false, ""},
        {R, L, "\xC4\xB0", "x", "\xC4\xB0x", true, "x"},
        {R, L, "\xC3\xA4", "x", "\xC3\x84x", true, "x"},
        {R, X, "istanbul", "x", "\xC4\xB0stanbul", true, "x"},
        {A, X, "kelvin", "!",
         "\xE2\x84\xAA"
         "elvin",
         true,
         "\xE2\x84\xAA"
         "elvin!"},
        {P, X, "\xC8\xBA", "<", "\xC8\xBA", true, "<\xC8\xBA"},
        {R, X, "\xC4\xB0", "x", "I", true, "x"},  // both lower to "i"
        {R, C, "istanbul", "x", "in \xC4\xB0stanbul", true, "in x"},
        {A, C, "\xE2\xB1\xA5", "!",
         "a\xC8\xBA"
         "b",
         true, "a\xE2\xB1\xA5!b"},
        {P, C, "kel", "<",
         "\xE2\x84\xAA"
         "ELVIN",
         true, "<kelVIN"},
        {R, C, "\xC4\xB0", "x", "\xC4\xB0 and i", true, "x and x"},
    };
    for (const Case& c : cases) {
        // newText is checked only when the cell qualifies.
        CellRule rule(c.search, c.with, c.replace, c.method);
        std::string newText;
        EXPECT_EQ(rule.Apply(c.cell, newText), c.qualifies) << "'" << c.search << "' in '" << c.cell << "'";
        if (c.qualifies) {
            EXPECT_EQ(newText, c.newText) << "'" << c.search << "' in '" << c.cell << "'";
        }
    }
}

// The cell tests take short cuts around lowering; they must agree with the
// plain reading: lower the cell (or its first bytes) and compare with the needle.
TEST(FindReplaceEngine, CellRulesAgreeWithLoweringEveryCell) {
    // Every ordered pair of the 12 pieces gives 144 cells. They put letters whose lowering changes
    // byte length, an invalid byte and a blank next to one another.
    const std::string pieces[] = {"a", "I", "K", "ki", "FİX", "\xE2\x84\xAA", "\xC4\xB0", "ß", "Ö", "\xff", " ", "x"};
    std::vector<std::string> cells;
    for (const std::string& a : pieces)
        for (const std::string& b : pieces)
            cells.push_back(a + b);
    const std::string searches[] = {"i", "k", "fix", "ik", "Ki", "x", "ö", "aI", " ", "\xff"};
    for (const std::string& search : searches) {
        const std::string needle = MakeNeedle(search);
        CellRule contains(search, "_", ReplaceMethod::Replace, SearchMethod::Contains);
        CellRule exact(search, "_", ReplaceMethod::Replace, SearchMethod::Exact);
        CellRule left(search, "_", ReplaceMethod::Replace, SearchMethod::BeginsWith);
        for (const std::string& cell : cells) {
            SCOPED_TRACE("'" + search + "' in '" + cell + "'");
            // The reference reading: lower the whole cell, then search it for the needle.
            std::string lowered = base::ToLower(cell), newText;
            bool blank = IsBlank(cell);
            EXPECT_EQ(contains.Apply(cell, newText), !blank && lowered.find(needle) != std::string::npos);
            if (!blank && lowered.find(needle) != std::string::npos) {
                // A qualifying Contains cell must be rewritten exactly as a plain case-insensitive
                // replace-all of the typed search text would do it.
                EXPECT_EQ(newText, ReplaceAllNoCase(cell, search, "_"));
            }
            EXPECT_EQ(exact.Apply(cell, newText), !blank && lowered == needle);
            bool begins = false;  // some first bytes of the cell lower into the needle
            // The BeginsWith reference tries every prefix length k from 0 to the cell's size and
            // stops at the first prefix that lowers to the needle. For example, cell "\xC4\xB0x"
            // with needle "i" succeeds at k = 2.
            for (size_t k = 0; k <= cell.size() && !begins; k++)
                begins = base::ToLower(cell.substr(0, k)) == needle;
            EXPECT_EQ(left.Apply(cell, newText), !blank && begins);
        }
    }
}

// Long cells are sifted 16 bytes at a time; the matches must be the same
// wherever they fall: at either end, across block borders, in the last block.
TEST(FindReplaceEngine, LongCellsAgreeWithLoweringEveryCell) {
    // The fillers are 0, 1, 12, 17 and 31 bytes long, so the pieces land at the start, just before
    // and just after the 16-byte border, and in the last partial block. For example, a 17-byte
    // head puts the first piece at offset 17.
    const std::string fillers[] = {"", "x", "Twelve bytes", "Seventeen bytes!!", "a text of thirty-one bytes ...."};
    const std::string pieces[] = {"FIX", "fix", "\xC4\xB0", "K", "ß", " "};
    const std::string searches[] = {"fix", "i", "Fix x", "ix ", "t"};
    for (const std::string& search : searches) {
        const std::string needle = MakeNeedle(search);
        CellRule contains(search, "_", ReplaceMethod::Append, SearchMethod::Contains);
        for (const std::string& head : fillers)
            for (const std::string& piece : pieces)
                for (const std::string& tail : fillers) {
                    // The piece appears twice, so one copy always ends the cell.
                    const std::string cell = head + piece + tail + piece;
                    SCOPED_TRACE("'" + search + "' in '" + cell + "'");
                    std::string newText;
                    const bool found = base::ToLower(cell).find(needle) != std::string::npos;
                    EXPECT_EQ(contains.Apply(cell, newText), !IsBlank(cell) && found);
                    if (!IsBlank(cell) && found) {
                        // With Append under Contains, each occurrence becomes the typed search
                        // text followed by "_".
                        EXPECT_EQ(newText, ReplaceAllNoCase(cell, search, search + "_"));
                    }
                }
    }
}

// A random cross-check: for a needle that is already lowered, FoldedFinder's Find from a start
// offset must return exactly the index, or npos, that std::string::find gives on the text with A–Z
// lowered.
TEST(FindReplaceEngine, FoldedFinderFindsWhatFindFindsInTheFoldedText) {
    // "@" and "`" sit one below "A" and "a", and "\xC4\xB0" is a non-ASCII letter. An A–Z fold
    // that is off by one, or that also folds these bytes, would therefore show up.
    const char alphabet[] = {'a', 'A', 'b', 'B', 'i', 'I', '@', '`', ' ', '\xC4', '\xB0'};
    uint32_t state = 3;
    // A fixed-seed linear congruential generator, so every run sees the same 20000 cases. The low
    // 8 bits are dropped before the remainder.
    auto next = [&state](uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    for (int round = 0; round < 20000; round++) {
        std::string text, needle;
        for (uint32_t i = next(70); i > 0; i--)
            text += alphabet[next(sizeof(alphabet))];
        for (uint32_t i = next(6); i > 0; i--) {
            char c = alphabet[next(sizeof(alphabet))];
            // The needle is built already folded, lowering only A–Z, just as the expected text is
            // folded.
            needle += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        }
        // Long texts repeat a piece of the needle so that near matches are common.
        if (round % 2 && !needle.empty())
            text.insert(next((uint32_t)text.size() + 1), needle.substr(0, next((uint32_t)needle.size()) + 1));
        std::string folded = text;
        for (char& c : folded)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        // from can reach one past the end, where find returns npos.
        const size_t from = next((uint32_t)text.size() + 2);
        ASSERT_EQ(FoldedFinder(needle).Find(text.data(), text.size(), from), folded.find(needle, from))
            << testing::PrintToString(text) << " " << testing::PrintToString(needle) << " from " << from;
    }
}

// RegexPattern trims blanks. A search between two slashes becomes its inside wrapped in one group:
// " /a/b/ " gives "(a/b)", and "/" or "//" gives "()". Other text that holds a parenthesis stays
// as typed, and the rest is wrapped whole, so "/x" gives "(/x)".
TEST(FindReplaceEngine, RegexPatternAndReplacement) {
    struct Case {
        std::string search, pattern;
    };
    const Case cases[] = {
        {"/colou?r/", "(colou?r)"}, {" /a/b/ ", "(a/b)"}, {"/", "()"},    {"//", "()"},
        {"(a)(b)", "(a)(b)"},       {"a(", "a("},         {"/x", "(/x)"}, {"\\d+", "(\\d+)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegexPattern(c.search), c.pattern) << c.search;
    // RegexReplacement likewise wraps text without a parenthesis in a group, and keeps "f(x)" and
    // ")" as they are. An empty text gives "()".
    EXPECT_EQ(RegexReplacement("color"), "(color)");
    EXPECT_EQ(RegexReplacement("f(x)"), "f(x)");
    EXPECT_EQ(RegexReplacement(")"), ")");
    EXPECT_EQ(RegexReplacement(""), "()");
}

// Replace reports carry no bold. Shown has no asterisks even when the texts contain rich-text
// characters such as "[*", "&" or "`", and large counts appear in full.
TEST(FindReplaceEngine, ReplaceReportsShowEverythingLiterally) {
    EXPECT_EQ(Shown(FoundReport(ReplaceMethod::Replace, 3, "foo", "bar")),
              " Replaced 3 occurrences of 'foo' with 'bar' \nAccept Changes?\n");
    EXPECT_EQ(Shown(FoundReport(ReplaceMethod::Replace, 1, "[* a ]&b", "`x`")),
              " Replaced 1 occurrences of '[* a ]&b' with '`x`' \nAccept Changes?\n");
    EXPECT_EQ(Shown(NotFoundReport(ReplaceMethod::Replace, "foo", "Translation DE-DE.UTF-8.tr")),
              " Did not find 'foo'  in column Translation DE-DE.UTF-8.tr");
    EXPECT_EQ(Shown(FoundReport(ReplaceMethod::Replace, 1234567, "a", "b")),
              " Replaced 1234567 occurrences of 'a' with 'b' \nAccept Changes?\n");
}

// Append and Prepend reports bold the count, both quoted texts and "Accept Changes?", while a
// not-found report bolds only the quoted search. Everything typed in the fields, and the column
// header, is escaped so that it shows as typed.
TEST(FindReplaceEngine, AppendAndPrependReportsKeepTheirMarkupOnly) {
    EXPECT_EQ(Shown(FoundReport(ReplaceMethod::Append, 2, "foo", "bar")),
              " Appended *2* occurrences of *'foo'* with *'bar'* \n *Accept Changes?*  \n");
    EXPECT_EQ(Shown(FoundReport(ReplaceMethod::Prepend, 1, "a", "b")),
              " Prepended *1* occurrences of *'a'* with *'b'* \n *Accept Changes?*  \n");
    EXPECT_EQ(Shown(NotFoundReport(ReplaceMethod::Append, "foo", "Translation")),
              " Did not find *'foo'*  in column Translation");
    // Markup typed into the fields, or in the header, shows as typed.
    EXPECT_EQ(Shown(FoundReport(ReplaceMethod::Append, 1, "[* x ]&", "a ]`b")),
              " Appended *1* occurrences of *'[* x ]&'* with *'a ]`b'* \n *Accept Changes?*  \n");
    EXPECT_EQ(Shown(NotFoundReport(ReplaceMethod::Prepend, "[/ y ]", "Tr & [*x]")),
              " Did not find *'[/ y ]'*  in column Tr & [*x]");
}

// The optional error text is added to a not-found report as a paragraph of its own.
TEST(FindReplaceEngine, InvalidPatternIsNamedInTheNotFoundReport) {
    EXPECT_EQ(Shown(NotFoundReport(ReplaceMethod::Replace, "a(", "Translation",
                                   "Invalid regular expression: missing closing parenthesis")),
              " Did not find 'a('  in column Translation\nInvalid regular expression: missing closing parenthesis");
}

// Escaped text placed inside a bold run must parse back to one paragraph whose runs are all bold
// and join to the original bytes. This covers rich-text control characters, a "]" after a
// non-ASCII letter, and a line feed that stays inside the paragraph.
TEST(FindReplaceEngine, EscapedTextKeepsEveryByte) {
    const std::string texts[] = {"plain", "`&[]{}\\^@$#|~*_=<>", "line\nfeed", "ü ]", ""};
    for (const std::string& text : texts) {
        std::vector<ui::Paragraph> shown = ui::ParseQtf("[* " + EscapeRichText(text) + " ]");
        ASSERT_EQ(shown.size(), 1u) << text;
        std::string joined;
        for (const ui::TextRun& run : shown[0]) {
            EXPECT_TRUE(run.bold);
            joined += run.text;
        }
        EXPECT_EQ(joined, text);
    }
}

// The cell tests rest on this: lowering keeps every character outside ASCII
// but U+0130 (to "i") and U+212A (to "k").
TEST(FindReplaceEngine, OnlyTwoCharactersLowerIntoAscii) {
    // Checks every code point from 0x80 upward, skipping the surrogate range 0xD800–0xDFFF. Each
    // one is encoded, lowered, and recorded if any lowered byte is below 0x80. Exactly two are
    // expected.
    std::vector<long> found;
    for (long cp = 0x80; cp < 0x110000; cp++) {
        if (cp >= 0xD800 && cp < 0xE000)
            continue;
        std::string utf8 = base::EncodeUtf8(static_cast<char32_t>(cp));
        std::string lowered = base::ToLower(utf8);
        if (std::any_of(lowered.begin(), lowered.end(), [](char c) { return (unsigned char)c < 0x80; }))
            found.push_back(cp);
    }
    EXPECT_EQ(found, (std::vector<long>{0x130, 0x212A}));
    EXPECT_EQ(base::ToLower("\xC4\xB0"), "i");
    EXPECT_EQ(base::ToLower("\xE2\x84\xAA"), "k");
}
