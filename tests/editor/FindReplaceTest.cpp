// Find and replace over the translation column, on the headless backend.
#include <string>
#include <vector>

#include "lexquill/FindReplaceKeys.h"
#include "tests/editor/EditorFixture.h"

namespace {

using namespace findreplace;

using Cells = std::vector<std::string>;

// Fixture for the find-and-replace command. Load fills the grid, Run performs one command against
// a queued answer, and the checks read back column 1, the message records and the modified mark.
class FindReplaceTest : public EditorTest {
protected:
    // Puts the translations into a grid of their own, as if a file had been opened.
    void Load(const Cells& translations) {
        w().grid.Clear();
        // Column 0 gets "master 0", "master 1" and so on, and column 1 gets the given translation.
        // The runs search only column 1, so the masters must never change.
        for (int r = 0; r < (int)translations.size(); r++) {
            w().grid.Set(r, 0, "master " + std::to_string(r));
            w().grid.Set(r, 1, translations[r]);
        }
        // Clearing the mark after filling lets each test see whether the run itself set it.
        w().grid.ClearModify();
        w().grid.Enable(true);  // as a loaded file leaves it
        w().fileLoaded = true;
    }
    Cells Translations() {
        Cells out;
        for (int r = 0; r < w().grid.GetCount(); r++)
            out.push_back(w().grid.Get(r, 1));
        return out;
    }
    // One run answered with answer (1 Yes, 0 No, -1 closed); returns the text of its message.
    std::string Run(const std::string& search, const std::string& replace, const std::string& replaceMethod,
                    const std::string& searchMethod, int answer = 1) {
        // Clearing the records leaves only this run's output in messages. The answer is queued
        // before the command asks its question.
        backend().ClearRecords();
        backend().Answer(answer);
        w().FindReplace(search, replace, replaceMethod, searchMethod);
        // Every run, found or not, ends in exactly one message. The empty-string fallback lets a
        // failing test go on reporting instead of reading past an empty list.
        EXPECT_EQ(backend().messages.size(), 1u);
        return backend().messages.empty() ? std::string() : backend().messages.back().text;
    }
    const ui::HeadlessBackend::Message& LastMessage() { return backend().messages.back(); }
};

// Sample covers a whole-cell match, a prefix match in other case, a contained match, an upper-case
// cell, a match behind a tilde, a miss, a blanks-only cell and an empty cell.
const Cells Sample = {"foo", "Foo bar", "a foo", "FOO", "~foo", "bar", "  ", ""};

}  // namespace

// Exact matches whole cells and Left matches their starts, both ignoring case, and Replace then
// sets the whole cell. Any rewrites each piece found, and Append or Prepend write the search text
// itself back, so "Foo bar" becomes "fooX bar". Blank and empty cells are never touched.
TEST_F(FindReplaceTest, NineCombinations) {
    struct Case {
        std::string replaceMethod, searchMethod;
        int n;
        Cells after;
    };
    const Case cases[] = {
        {kReplaceKey, kExactKey, 2, {"X", "Foo bar", "a foo", "X", "~foo", "bar", "  ", ""}},
        {kReplaceKey, kLeftKey, 3, {"X", "X", "a foo", "X", "~foo", "bar", "  ", ""}},
        {kReplaceKey, kAnyKey, 5, {"X", "X bar", "a X", "X", "~X", "bar", "  ", ""}},
        {kAppendKey, kExactKey, 2, {"fooX", "Foo bar", "a foo", "FOOX", "~foo", "bar", "  ", ""}},
        {kAppendKey, kLeftKey, 3, {"fooX", "Foo barX", "a foo", "FOOX", "~foo", "bar", "  ", ""}},
        {kAppendKey, kAnyKey, 5, {"fooX", "fooX bar", "a fooX", "fooX", "~fooX", "bar", "  ", ""}},
        {kPrependKey, kExactKey, 2, {"Xfoo", "Foo bar", "a foo", "XFOO", "~foo", "bar", "  ", ""}},
        {kPrependKey, kLeftKey, 3, {"Xfoo", "XFoo bar", "a foo", "XFOO", "~foo", "bar", "  ", ""}},
        {kPrependKey, kAnyKey, 5, {"Xfoo", "Xfoo bar", "a Xfoo", "Xfoo", "~Xfoo", "bar", "  ", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replaceMethod + "/" + c.searchMethod);
        Load(Sample);
        std::string text = Run("foo", "X", c.replaceMethod, c.searchMethod);
        std::string n = std::to_string(c.n);
        // Replace words its question differently from Append and Prepend, down to the blanks
        // around "Accept Changes?".
        if (c.replaceMethod == kReplaceKey)
            EXPECT_EQ(text, " Replaced " + n + " occurrences of 'foo' with 'X' \nAccept Changes?\n");
        else
            EXPECT_EQ(text, std::string(c.replaceMethod == kAppendKey ? " Appended " : " Prepended ") + n +
                                " occurrences of 'foo' with 'X' \n Accept Changes?  \n");
        EXPECT_EQ(LastMessage().kind, ui::MessageKind::Question);
        EXPECT_EQ(LastMessage().buttons, ui::MessageButtons::YesNo);
        EXPECT_EQ(Translations(), c.after);
        EXPECT_TRUE(w().grid.IsModified());
        // The backup holds the column as it was before the run, even though the answer was Yes.
        EXPECT_EQ(w().translationBackup, Sample);
    }
}

// The bold runs are the count, the quoted search, the quoted replacement and the question: four in
// all for a single match.
TEST_F(FindReplaceTest, AppendReportBoldRuns) {
    Load({"foo"});
    Run("foo", "X", kAppendKey, kExactKey);
    const auto& paragraphs = LastMessage().paragraphs;
    ASSERT_GE(paragraphs.size(), 2u);
    std::vector<std::string> bold;
    for (const auto& p : paragraphs)
        for (const auto& run : p)
            if (run.bold)
                bold.push_back(run.text);
    EXPECT_EQ(bold, (std::vector<std::string>{"1", "'foo'", "'X'", "Accept Changes?"}));
}

TEST_F(FindReplaceTest, MarkupTypedIntoTheFieldsShowsAsTyped) {
    Load({"a [* b ] & c"});
    // Brackets, ampersand, asterisk and backquote typed into the fields are matched and reported
    // literally. The found report has three paragraphs and the not-found report one.
    std::string text = Run("[* b ] &", "`x", kAppendKey, kAnyKey);
    EXPECT_EQ(text, " Appended 1 occurrences of '[* b ] &' with '`x' \n Accept Changes?  \n");
    EXPECT_EQ(LastMessage().paragraphs.size(), 3u);
    EXPECT_EQ(Translations(), Cells{"a [* b ] &`x c"});

    text = Run("<&>", "y", kPrependKey, kExactKey);
    EXPECT_EQ(text, " Did not find '<&>'  in column Translation");
    EXPECT_EQ(LastMessage().paragraphs.size(), 1u);
}

// A star is refused before anything changes, each time with only an Ok button. This holds with
// Replace under every search method, including regex and with blanks around it. It also holds
// under Any with Append or Prepend, each with its own wording.
TEST_F(FindReplaceTest, StarRules) {
    struct Case {
        std::string search, replaceMethod, searchMethod, message;
    };
    const Case cases[] = {
        {" * ", kReplaceKey, kExactKey, "You cannot use '*' with Replace."},
        {"*", kReplaceKey, kAnyKey, "You cannot use '*' with Replace."},
        {"*", kReplaceKey, kLeftKey, "You cannot use '*' with Replace."},
        {" * ", kReplaceKey, kRegexKey, "You cannot use '*' with Replace."},
        {"*", kAppendKey, kAnyKey, "You cannot use '*' for part word match."},
        {"*", kPrependKey, kAnyKey, "The 'Contains' Search Method cannot use '*'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replaceMethod + "/" + c.searchMethod);
        Load({"a", "*b"});
        EXPECT_EQ(Run(c.search, "!", c.replaceMethod, c.searchMethod), c.message);
        EXPECT_EQ(LastMessage().buttons, ui::MessageButtons::Ok);
        EXPECT_EQ(Translations(), (Cells{"a", "*b"}));
        EXPECT_FALSE(w().grid.IsModified());
    }
}

// With Append and Exact, a bare star stands for every non-blank cell: here 3 of 5, skipping " \t"
// and "". With Left, " *" matches only the cell that starts with a star, so there the star is
// taken literally.
TEST_F(FindReplaceTest, StarWithAppend) {
    Load({"a", " \t", "*b", "", "c"});
    EXPECT_EQ(Run("*", "!", kAppendKey, kExactKey), " Appended 3 occurrences of '*' with '!' \n Accept Changes?  \n");
    EXPECT_EQ(Translations(), (Cells{"a!", " \t", "*b!", "", "c!"}));

    Load({"a", "*b", "b*"});
    Run(" *", "!", kAppendKey, kLeftKey);
    EXPECT_EQ(Translations(), (Cells{"a", "*b!", "b*"}));
}

// A blanks-only search never matches under Exact, not even the all-blank cell. Under Left it
// replaces the whole of both non-blank cells. Under Any it reports 2 while changing only "a  b".
TEST_F(FindReplaceTest, BlanksOnlySearch) {
    const Cells cells = {"a  b", "ab", "   ", ""};
    Load(cells);
    EXPECT_EQ(Run("  ", "_", kReplaceKey, kExactKey), " Did not find '  '  in column Translation");
    EXPECT_EQ(Translations(), cells);

    Load(cells);
    EXPECT_EQ(Run("  ", "_", kReplaceKey, kLeftKey), " Replaced 2 occurrences of '  ' with '_' \nAccept Changes?\n");
    EXPECT_EQ(Translations(), (Cells{"_", "_", "   ", ""}));

    Load(cells);
    EXPECT_EQ(Run("  ", "_", kReplaceKey, kAnyKey), " Replaced 2 occurrences of '  ' with '_' \nAccept Changes?\n");
    EXPECT_EQ(Translations(), (Cells{"a_b", "ab", "   ", ""}));
}

// Cells holding only blanks, tabs or line feeds are never matched, whatever the method. Each run
// ends in an Ok message rather than the Yes/No question, and the column stays as it was.
TEST_F(FindReplaceTest, WhitespaceCellsAreNeverCounted) {
    const Cells blank = {" ", "\t", "", " \n "};
    const char* const methods[][3] = {
        {"x", kReplaceKey, kAnyKey},    {" ", kReplaceKey, kLeftKey},    {"*", kAppendKey, kExactKey},
        {"//", kReplaceKey, kRegexKey}, {"\\s", kReplaceKey, kRegexKey},
    };
    for (const auto& m : methods) {
        SCOPED_TRACE(std::string(m[0]) + " " + m[1] + "/" + m[2]);
        Load(blank);
        std::string text = Run(m[0], "y", m[1], m[2]);
        EXPECT_EQ(LastMessage().buttons, ui::MessageButtons::Ok) << text;
        EXPECT_EQ(Translations(), blank);
    }
}

// Regex runs are case-sensitive and take at most the first match in each cell, as "foo" becoming
// "fxo" shows. A replacement without parentheses is reported inside them, and the parenthesized
// parts are written one per group. "Ü+" repeats the two-byte letter, so "ÜÜber" becomes "ueber".
// For "(a)(z)?", "ab" counts 1 and "azb" counts 2, giving 3.
TEST_F(FindReplaceTest, RegularExpressions) {
    struct Case {
        std::string search, replace;
        Cells before, after;
        std::string text;
    };
    const Case cases[] = {
        {"/colou?r/",
         "color",
         {"Colour colour"},
         {"Colour color"},
         " Replaced 1 occurrences of '/colou?r/' with '(color)' \nAccept Changes?\n"},
        {"(a)(b)",
         "x",
         {"ab", "zz"},
         {"x", "zz"},
         " Replaced 2 occurrences of '(a)(b)' with '(x)' \nAccept Changes?\n"},
        {"o",
         "f(x)",
         {"foo", "bar", "oo"},
         {"fxo", "bar", "xo"},
         " Replaced 2 occurrences of 'o' with 'f(x)' \nAccept Changes?\n"},
        {"/", "z", {"abc", " "}, {"abc", " "}, " Replaced 1 occurrences of '/' with '(z)' \nAccept Changes?\n"},
        {"//", "z", {"abc", "d"}, {"abc", "d"}, " Replaced 2 occurrences of '//' with '(z)' \nAccept Changes?\n"},
        {"Ü+",
         "ue",
         {"ÜÜber", "über"},
         {"ueber", "über"},
         " Replaced 1 occurrences of 'Ü+' with '(ue)' \nAccept Changes?\n"},
        // Each match counts its own groups: the highest one that took part.
        {"(a)|(b)",
         "(x)(y)",
         {"a", "b"},
         {"x", "y"},
         " Replaced 3 occurrences of '(a)|(b)' with '(x)(y)' \nAccept Changes?\n"},
        {"(a)(z)?",
         "(x)(y)",
         {"ab", "azb"},
         {"xb", "xyb"},
         " Replaced 3 occurrences of '(a)(z)?' with '(x)(y)' \nAccept Changes?\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        Load(c.before);
        EXPECT_EQ(Run(c.search, c.replace, kReplaceKey, kRegexKey), c.text);
        EXPECT_EQ(Translations(), c.after);
    }
}

// The pattern does not compile, so the message has two paragraphs: the not-found line, then
// "Invalid regular expression: " with a non-empty reason. The grid still carries the mark though
// no cell changed.
TEST_F(FindReplaceTest, InvalidPatternSaysSo) {
    Load({"a(", "b"});
    std::string text = Run("a(", "x", kReplaceKey, kRegexKey);
    EXPECT_EQ(LastMessage().buttons, ui::MessageButtons::Ok);
    ASSERT_EQ(LastMessage().paragraphs.size(), 2u);
    EXPECT_EQ(text.substr(0, text.find('\n')), " Did not find 'a('  in column Translation");
    EXPECT_EQ(text.find("\nInvalid regular expression: "), text.find('\n')) << text;
    EXPECT_GT(text.size(), text.find(": ") + 2) << "the reason is named";
    EXPECT_EQ(Translations(), (Cells{"a(", "b"}));
    EXPECT_TRUE(w().grid.IsModified());
}

// The first cell on which the pattern runs away stops the run, and what it had
// changed before is put back, so a hundred thousand such cells never hang it.
TEST_F(FindReplaceTest, RunawayPatternStopsTheRun) {
    // "aaa" matches and is replaced first. The 41-character cell then stops the run, so comparing
    // with cells checks that the earlier change was undone.
    const Cells cells{"aaa", std::string(40, 'a') + "!", "aa"};
    Load(cells);
    std::string text = Run("(a+)+$", "x", kReplaceKey, kRegexKey);
    EXPECT_EQ(text, " Did not find '(a+)+$'  in column Translation\n"
                    "The regular expression needs too much backtracking; the search was stopped.");
    EXPECT_EQ(Translations(), cells);
    EXPECT_TRUE(w().grid.IsModified());
}

// Both No (0) and closing the question (-1) put every row back, and the mark stays set after the
// restore.
TEST_F(FindReplaceTest, RefusalRestoresEveryRow) {
    for (int answer : {0, -1}) {
        SCOPED_TRACE(answer);
        Load(Sample);
        Run("foo", "X", kReplaceKey, kAnyKey, answer);
        EXPECT_EQ(Translations(), Sample);
        EXPECT_TRUE(w().grid.IsModified());
    }
}

TEST_F(FindReplaceTest, HiddenRowsAreChangedToo) {
    Load({"foo", "foo", "bar"});
    // HideRow(2) hides the row that IsHiddenRow(1) reports, the second of the three. The Exact run
    // then replaces that row's "foo" as well.
    w().grid.HideRow(2);  // the second data row
    ASSERT_TRUE(w().grid.IsHiddenRow(1));
    Run("foo", "X", kReplaceKey, kExactKey);
    EXPECT_EQ(Translations(), (Cells{"X", "X", "bar"}));
}

// The empty search is refused before a backup is taken and before the grid is marked.
TEST_F(FindReplaceTest, EmptySearch) {
    Load({"foo"});
    EXPECT_EQ(Run("", "x", kReplaceKey, kAnyKey), "Enter search criteria, and try again.");
    EXPECT_FALSE(w().grid.IsModified());
    EXPECT_TRUE(w().translationBackup.empty());
}

// The open editor in row 1 is committed before anything else, even before the empty search is
// refused. The typed text therefore lands in the cell and editing ends.
TEST_F(FindReplaceTest, PendingEditIsAcceptedFirst) {
    Load({"foo", "bar"});
    w().grid.SetCursor(1, 1);
    w().grid.DoEdit();
    ASSERT_TRUE(w().grid.IsEdit());
    w().translationEdit.PeerEdited("typed", 5, 5);
    EXPECT_EQ(Run("", "x", kReplaceKey, kAnyKey), "Enter search criteria, and try again.");
    EXPECT_FALSE(w().grid.IsEdit());
    EXPECT_EQ(Translations(), (Cells{"foo", "typed"}));

    // The second edit types "Typed" into row 0. Once accepted, the case-insensitive Exact search
    // finds both cells.
    w().grid.SetCursor(0, 1);
    w().grid.DoEdit();
    w().translationEdit.PeerEdited("Typed", 5, 5);
    // The run searches the accepted text.
    EXPECT_EQ(Run("typed", "done", kReplaceKey, kExactKey),
              " Replaced 2 occurrences of 'typed' with 'done' \nAccept Changes?\n");
    EXPECT_EQ(Translations(), (Cells{"done", "done"}));
}

// The not-found message names the column by its header, which carries the opened file's name, and
// is an information box. Append reports the same way.
TEST_F(FindReplaceTest, NotFoundNamesTheColumnHeader) {
    std::string path = dir.Write("DE-DE.UTF-8.tr", "LANGUAGE \"DE-DE UTF-8\";\n\"Open\",\n\t\"Öffnen\";\n\n");
    Open(path);
    ASSERT_TRUE(w().fileLoaded);
    std::string text = Run("foo", "x", kReplaceKey, kAnyKey);
    EXPECT_EQ(text, " Did not find 'foo'  in column Translation DE-DE.UTF-8.tr");
    EXPECT_EQ(LastMessage().kind, ui::MessageKind::Information);
    EXPECT_TRUE(w().grid.IsModified());

    text = Run("foo", "x", kAppendKey, kAnyKey);
    EXPECT_EQ(text, " Did not find 'foo'  in column Translation DE-DE.UTF-8.tr");
}

// An empty grid gives the not-found message for a literal search and a regex search alike, and
// still leaves the mark set.
TEST_F(FindReplaceTest, GridWithoutRows) {
    Load({});
    EXPECT_EQ(Run("foo", "x", kReplaceKey, kExactKey), " Did not find 'foo'  in column Translation");
    EXPECT_EQ(Run("/", "x", kReplaceKey, kRegexKey), " Did not find '/'  in column Translation");
    EXPECT_TRUE(w().grid.IsModified());
}

// These are a 1 MiB cell and cells whose bytes are not valid UTF-8. A literal search compares
// bytes, so "foo" is found after the invalid pair, at the end of the huge cell and before the
// trailing letter.
TEST_F(FindReplaceTest, BadBytesAndHugeCells) {
    const std::string huge(1 << 20, 'a');
    const Cells cells = {"\xff\xfe foo", "caf\xc3", huge + "foo", "foo\xc3\xa9"};
    Load(cells);
    Run("foo", "X", kReplaceKey, kAnyKey);
    EXPECT_EQ(Translations(), (Cells{"\xff\xfe X", "caf\xc3", huge + "X", "X\xc3\xa9"}));

    Load(cells);
    // Left with a search made of the first cell's raw leading bytes matches that cell's start.
    Run("\xff\xfe", "Y", kPrependKey, kLeftKey);
    EXPECT_EQ(Translations()[0], "Y\xff\xfe foo");

    // A pattern that is not UTF-8 does not compile; in cells that are not UTF-8 the valid text is found.
    Load(cells);
    std::string text = Run("\xc3", "x", kReplaceKey, kRegexKey);
    EXPECT_NE(text.find("Invalid regular expression: "), std::string::npos);
    Load(cells);
    // Only the first f in each cell is replaced, including in the cells that hold invalid bytes.
    Run("f", "g", kReplaceKey, kRegexKey);
    EXPECT_EQ(Translations(), (Cells{"\xff\xfe goo", "cag\xc3", huge + "goo", "goo\xc3\xa9"}));
}

// The whole road: open a file, replace, accept, save under a new name.
TEST_F(FindReplaceTest, ReplaceAndSave) {
    lexquill::SetWritePause(0);
    Open(FixturePath("find-replace.tr"));
    ASSERT_TRUE(w().fileLoaded);
    Run("foo", "bar", kReplaceKey, kAnyKey);
    // The save selector is given a new name, and the written bytes must equal the fixture byte for
    // byte.
    backend().Choose(dir.File("find-replace-saved.tr"));
    ASSERT_TRUE(w().SaveLanguageFile());
    EXPECT_EQ(ReadBytes(dir.File("find-replace-saved.tr")), ReadBytes(FixturePath("find-replace-saved.tr")));
}
