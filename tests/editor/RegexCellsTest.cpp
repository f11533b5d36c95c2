// Regular expressions in the filter and in find and replace on texts as they
// come: long cells, patterns slow on every row, huge patterns, empty matches,
// bytes that are not UTF-8.
#include <string>
#include <utility>
#include <vector>

#include "lexquill/FindReplaceKeys.h"
#include "tests/editor/EditorFixture.h"

namespace {

using namespace findreplace;

class RegexCellsTest : public EditorTest {
protected:
    // One row per translation, as a loaded language file would give them.
    void Load(const std::vector<std::string>& translations) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const std::string& t : translations)
            rows.emplace_back("m", t);
        LoadRows(rows);
    }
    // Runs the filter; returns the text of its message, "" when it showed none.
    std::string Filter(const std::string& text) {
        backend().ClearRecords();
        w().filterField.SetData(text);
        w().RunFilter();
        return backend().messages.empty() ? std::string() : backend().messages.back().text;
    }
    // One find and replace by regular expression, its question answered Yes.
    std::string Replace(const std::string& search, const std::string& replace) {
        backend().ClearRecords();
        backend().Answer(1);
        w().FindReplace(search, replace, kReplaceKey, kRegexKey);
        EXPECT_EQ(backend().messages.size(), 1u);
        return backend().messages.empty() ? std::string() : backend().messages.back().text;
    }
};

std::string Repeat(const std::string& unit, size_t count) {
    std::string text;
    text.reserve(unit.size() * count);
    for (size_t i = 0; i < count; i++)
        text += unit;
    return text;
}

std::string Found(const std::string& search, const std::string& replace, int n) {
    return " Replaced " + std::to_string(n) + " occurrences of '" + search + "' with '" + replace +
           "' \nAccept Changes?\n";
}

std::string NotFound(const std::string& search, const std::string& note = std::string()) {
    return " Did not find '" + search + "'  in column Translation" + (note.empty() ? "" : "\n" + note);
}

// Patterns whose work grows linearly with the cell, on a cell of two units, of
// 5,000 bytes and of a megabyte. The cell is its unit repeated; the first match
// changes only the first or only the last unit.
struct LengthCase {
    const char* pattern;
    const char* unit;
    const char* replace;  // as typed; every case's has parentheses
    bool found;
    const char* firstUnit;  // what the first unit becomes; null: unchanged
    const char* lastUnit;   // what the last unit becomes; null: unchanged
    int count;
};

const LengthCase kLengthCases[] = {
    {"(a|b| )+", "ab ", "(x)", true, nullptr, "abx", 1},
    {"(.)*$", "xyz", "(Q)", true, nullptr, "xyQ", 1},
    {"^(a|b| )*$", "ab ", "(Q)", true, nullptr, "abQ", 1},
    {"(\\w+)\\s*$", "ab cd ", "(Q)", true, nullptr, "ab Q ", 1},
    {"(\\d+)", "ab12 ", "(Q)", true, "abQ ", nullptr, 1},
    {"^(.*?)c", "abc", "(Q)", true, "Qc", nullptr, 1},
    {"(\xC3\xA4)(\xC3\xB6)?", "x\xC3\xA4y", "(Q)(R)", true, "xQy", nullptr, 1},
    {"(?:(\\d)|(ab))+$", "ab1", "(Q)(R)", true, nullptr, "RQ", 2},  // groups keep their last repetition
    {"(z+)$", "ab ", "(Q)", false, nullptr, nullptr, 0},
};

TEST_F(RegexCellsTest, PatternsByCellLength) {
    for (size_t length : {size_t(0), size_t(5000), size_t(1) << 20}) {
        for (const LengthCase& c : kLengthCases) {
            const std::string unit = c.unit;
            const size_t units = std::max<size_t>(2, (length + unit.size() - 1) / unit.size());
            const std::string cell = Repeat(unit, units);
            SCOPED_TRACE(std::string(c.pattern) + " on " + std::to_string(cell.size()) + " bytes");

            Load({cell, ""});
            EXPECT_EQ(Filter("t==/" + std::string(c.pattern) + "/"), "");
            EXPECT_EQ(!w().grid.IsHiddenRow(0), c.found);

            std::string text = Replace(c.pattern, c.replace);
            EXPECT_EQ(text, c.found ? Found(c.pattern, c.replace, c.count) : NotFound(c.pattern));
            const std::string expected =
                (c.firstUnit ? c.firstUnit : unit) + Repeat(unit, units - 2) + (c.lastUnit ? c.lastUnit : unit);
            EXPECT_TRUE(w().grid.Get(0, 1) == expected) << "the replaced cell differs";
        }
    }
}

// A pattern just under the per-cell guard on every row: the run's budget stops
// it within seconds, tells the translator, and changes nothing.
TEST_F(RegexCellsTest, PatternSlowOnEveryRowStopsTheRun) {
    const std::vector<std::string> rows(20000, "aaaaaaaaaaaaaaaaaab");
    Load(rows);
    Filter("t==aaaa");  // hides nothing; the stopped run must keep it that way
    w().grid.HideRow(3);
    const std::vector<int> before = Visible();

    EXPECT_EQ(Filter("/^(a+)+$/"), "The filter term '/^(a+)+$/' takes too long on these rows; the filter was stopped.");
    EXPECT_EQ(backend().messages.back().buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(Visible(), before);

    EXPECT_EQ(Replace("^(a+)+$", "x"),
              NotFound("^(a+)+$", "The regular expression takes too long on these texts; the search was stopped."));
    for (int r = 0; r < w().grid.GetCount(); r++)
        ASSERT_EQ(w().grid.Get(r, 1), rows[r]) << r;
}

// Whatever the order of the texts: the slow column beside an empty one, before
// or after it, and slow translations between empty ones.
TEST_F(RegexCellsTest, PatternSlowInOneColumnStopsTheRun) {
    const std::string slow = "aaaaaaaaaaaaaaaaaab";
    for (bool slowFirst : {true, false}) {
        SCOPED_TRACE(slowFirst ? "slow master, empty translation" : "empty master, slow translation");
        const std::pair<std::string, std::string> row =
            slowFirst ? std::make_pair(slow, std::string()) : std::make_pair(std::string(), slow);
        LoadRows(std::vector<std::pair<std::string, std::string>>(20000, row));
        EXPECT_EQ(Filter("/^(a+)+$/"),
                  "The filter term '/^(a+)+$/' takes too long on these rows; the filter was stopped.");
        EXPECT_EQ(w().grid.GetVisibleCount(), 20000);

        std::vector<std::string> translations;
        for (int r = 0; r < 20000; r++)
            translations.push_back((r % 2 == 0) == slowFirst ? slow : "");
        Load(translations);
        EXPECT_EQ(Replace("^(a+)+$", "x"),
                  NotFound("^(a+)+$", "The regular expression takes too long on these texts; the search was stopped."));
        for (int r = 0; r < w().grid.GetCount(); r++)
            ASSERT_EQ(w().grid.Get(r, 1), translations[r]) << r;
    }
}

// Patterns slow from one start position of a long cell, where the JIT counts
// few of its steps: the run stops all the same, naming the term.
TEST_F(RegexCellsTest, PatternSlowFromOneStartPositionStopsTheRun) {
    struct Case {
        const char* pattern;
        std::string unit;
        size_t count;
    } cases[] = {
        {"(()..*.......+n..)(jjjjjj)", std::string("jjjj())\0\0", 9), 100000},
        {".*.+n", "ab ", 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::string cell = Repeat(c.unit, c.count);
        Load({cell, "x"});
        const std::string text = Filter("/" + std::string(c.pattern) + "/");
        EXPECT_EQ(text.rfind("The filter term '/" + std::string(c.pattern) + "/' ", 0), 0u) << text;
        EXPECT_NE(text.find("; the filter was stopped."), std::string::npos) << text;
        EXPECT_EQ(Visible(), (std::vector<int>{0, 1}));

        const std::string note = Replace(c.pattern, "(Q)");
        EXPECT_EQ(note.rfind(NotFound(c.pattern, "The regular expression "), 0), 0u) << note;
        EXPECT_TRUE(w().grid.Get(0, 1) == cell);
    }
}

TEST_F(RegexCellsTest, RunawayOnOneCellNamesTheTerm) {
    Load({"aaa", std::string(40, 'a') + "!", "b"});
    EXPECT_EQ(Filter("e==m, t==/(a+)+$/"),
              "The filter term 't==/(a+)+$/' needs too much backtracking; the filter was stopped.");
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2}));
    // A term with markup characters is shown as typed.
    EXPECT_EQ(Filter("/(a+)+[$b]/"),
              "The filter term '/(a+)+[$b]/' needs too much backtracking; the filter was stopped.");
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2}));
}

TEST_F(RegexCellsTest, TenMegabyteCells) {
    const std::string huge = Repeat("ab ", (10u << 20) / 3);
    Load({huge, "x"});
    EXPECT_EQ(Filter("/(.)*$/"), "");
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Replace("(.)*$", "(Q)"), Found("(.)*$", "(Q)", 2));
    EXPECT_TRUE(w().grid.Get(0, 1) == huge.substr(0, huge.size() - 1) + "Q");

    const std::string runaway = std::string(10u << 20, 'a') + "b";
    Load({runaway, "aa"});
    EXPECT_EQ(Filter("/(a+)+$/"), "The filter term '/(a+)+$/' needs too much backtracking; the filter was stopped.");
    EXPECT_EQ(Replace("(a+)+$", "x"),
              NotFound("(a+)+$", "The regular expression needs too much backtracking; the search was stopped."));
    EXPECT_TRUE(w().grid.Get(0, 1) == runaway);
}

// PCRE2 refuses a pattern this long: the filter's term matches no cell, and
// find and replace names the reason.
TEST_F(RegexCellsTest, HugePatterns) {
    const std::string big(100 * 1024, 'x');
    Load({"x" + big, "y"});
    EXPECT_EQ(Filter("/" + big + "/"), "");
    EXPECT_EQ(Visible(), std::vector<int>{});
    std::string text = Replace(big, "(z)");
    EXPECT_EQ(text.substr(text.find('\n')), "\nInvalid regular expression: regular expression is too large");
    EXPECT_TRUE(w().grid.Get(0, 1) == "x" + big);
}

// Patterns that match empty text match every cell; the empty group stays.
TEST_F(RegexCellsTest, PatternsMatchingEmptyText) {
    Load({"abc", "", "  ", "d"});
    Filter("t==/x*/");
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Replace("x*", "y"), Found("x*", "(y)", 2));
    EXPECT_EQ(w().grid.Get(0, 1), "abc");
    EXPECT_EQ(w().grid.Get(3, 1), "d");
    EXPECT_EQ(Replace("(a)?(b)?", "(P)(Q)"), Found("(a)?(b)?", "(P)(Q)", 2));
    EXPECT_EQ(w().grid.Get(0, 1), "PQc");
    EXPECT_EQ(w().grid.Get(3, 1), "d");
}

// Bytes that are not UTF-8 match nothing; the valid text around them is found
// by every pattern, and the bytes stay as they are.
TEST_F(RegexCellsTest, BytesThatAreNotUtf8) {
    Load({"caf\xC3", "caf\xC3\xA9", "\xFF", "bad \xFF byte", "x\xFEy",
          "\xE2"
          "a\x82\xAC"});
    Filter("t==/caf/");
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1}));
    Filter("/byte/");
    EXPECT_EQ(Visible(), std::vector<int>{3});
    Filter("t==/^.$/");
    EXPECT_EQ(Visible(), std::vector<int>{}) << "a broken byte is no character";
    Filter("t==/\xFF/");
    EXPECT_EQ(Visible(), std::vector<int>{}) << "a pattern that is not UTF-8 matches nothing";

    EXPECT_EQ(Replace("caf", "K"), Found("caf", "(K)", 2));
    EXPECT_EQ(w().grid.Get(0, 1), "K\xC3");
    EXPECT_EQ(w().grid.Get(1, 1), "K\xC3\xA9");
    EXPECT_EQ(Replace("y", "z"), Found("y", "(z)", 2));
    EXPECT_EQ(w().grid.Get(3, 1), "bad \xFF bzte");
    EXPECT_EQ(w().grid.Get(4, 1), "x\xFEz");
    // Deleting the "a" would join the broken bytes around it into a euro sign.
    EXPECT_EQ(Replace("a", ""), Found("a", "()", 2));
    EXPECT_EQ(w().grid.Get(3, 1), "bd \xFF bzte");
    EXPECT_EQ(w().grid.Get(5, 1), "\xE2"
                                  "a\x82\xAC");
    std::string text = Replace("\xFF", "x");
    EXPECT_EQ(text.rfind(NotFound("\xFF", "Invalid regular expression: "), 0), 0u) << text;
}

}  // namespace
