// Merging a language file into the grid.
#include <sys/stat.h>

#include <cstdint>

#include "base/Text.h"
#include "lexquill/LanguageFile.h"
#include "tests/LanguageFileReading.h"
#include "tests/editor/FileCommandsFixture.h"

namespace {

class MergeTest : public FileCommandsTest {
protected:
    void Merge(const std::string& path) {
        backend().Answer(1);
        backend().Choose(path);
        w().MergeLanguageFile();
    }
    // The grid as it stands before anything was loaded.
    void StartGrid() {
        SetRows(StartRows());
        grid().Enable(false);
    }
};

const std::string MergedFile = "LANGUAGE \"x\";\n"
                               "\"One\",\n\t\"Eins\";\n\n"
                               "\"Two\",\n\t\"\";\n\n"
                               "\"One\",\n\t\"Uno\";\n\n"           // a later duplicate: the first translation wins
                               "\"Two\",\n\t\"Zwei\";\n\n"          // fills the row appended above
                               "\" lead\",\n\t\"trail \";\n\n"      // marked both ways
                               "\"   \",\n\t\"blank master\";\n\n"  // skipped
                               "\"\",\n\t\"empty master\";\n\n"     // skipped
                               "\"Solo\"\n\n";                      // no translation: appended with an empty one

}  // namespace

// Each new entry is appended after the start rows in the order of its first appearance in the
// file, and a leading or trailing space in an appended master or translation is shown as a tilde.
TEST_F(MergeTest, IntoTheStartGrid) {
    StartGrid();
    // The file is written into the fixture's directory, and its path is the one the file selector
    // queued by Merge returns.
    Merge(dir.Write("merge.tr", MergedFile));
    Rows expected = StartRows();
    expected.insert(expected.end(), {{"One", "Eins"}, {"Two", "Zwei"}, {"~lead", "trail~"}, {"Solo", ""}});
    EXPECT_EQ(GridRows(), expected);
    EXPECT_TRUE(grid().IsEnabled());
    EXPECT_TRUE(grid().IsModified());
    // Merging into the empty start grid counts as loading a file, yet it names none, so the
    // current and last file names both stay empty.
    EXPECT_TRUE(w().fileLoaded);
    EXPECT_EQ(w().currentFile, "");
    EXPECT_EQ(w().lastFile, "");
    ASSERT_EQ(backend().messages.size(), 1u);
    EXPECT_EQ(backend().messages[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(backend().messages[0].text, "A merge cannot be undone. Do you want to continue?");
    // The selector asks to open, not to save, and offers only *.tr files.
    const auto& sel = backend().fileSelections.back();
    EXPECT_FALSE(sel.saveAs);
    ASSERT_EQ(sel.types.size(), 1u);
    EXPECT_EQ(sel.types[0].mask, "*.tr");
    // With no file open the selector starts in the program's folder; after an open it starts in
    // that file's folder, as the later test shows.
    EXPECT_EQ(sel.activeDir, ExeFolder());
}

// Every row whose master equals an entry's master gets that translation, but only where its
// translation is empty: "kept" and "old" survive. " lead" and "lead" are distinct keys, "a~b"
// keeps its tilde, the later "Same","later" is ignored, and the unmatched "New" is appended with "
// N" shown as "~N".
TEST_F(MergeTest, FillsOnlyEmptyTranslationsOfEveryMatchingRow) {
    std::string opened = OpenText("de.tr", "\"Same\",\"\";\n\"Same\",\"kept\";\n\"Same\",\"\";\n\" lead\",\"\";\n"
                                           "\"lead\",\"\";\n\"a~b\",\"\";\n\"Full\",\"old\";\n");
    Merge(dir.Write("more.tr",
                    "\"Same\",\"neu \";\n\" lead\",\"L\";\n\"lead\",\"M\";\n\"a~b\",\"x\";\n\"Full\",\"new\";\n"
                    "\"New\",\" N\";\n\"Same\",\"later\";\n"));
    Rows expected = {{"Same", "neu~"}, {"Same", "kept"}, {"Same", "neu~"}, {"~lead", "L"},
                     {"lead", "M"},    {"a~b", "x"},     {"Full", "old"},  {"New", "~N"}};
    EXPECT_EQ(GridRows(), expected);
    // After an open, the translation column's header carries the opened file's name.
    EXPECT_EQ(grid().GetColumnName(1), "Translation de.tr");
    EXPECT_EQ(w().currentFile, opened);
    EXPECT_EQ(backend().fileSelections.back().activeDir, base::UnixPath(base::GetFileDirectory(opened)));
}

// A tilde inside a master is a character: the entry matches its row, so merging
// a file again appends nothing.
TEST_F(MergeTest, FileMergedIntoItselfChangesNothing) {
    std::string path = FixturePath("tilde-inside.tr");
    Open(path);
    Rows opened = GridRows();
    // The fixture file has five rows, and at least one of its masters holds a tilde.
    ASSERT_EQ(opened.size(), 5u);
    // The second pass checks that the first one left nothing behind that would make a repeat merge
    // append or mark anything.
    for (int i = 0; i < 2; i++) {
        Merge(path);
        EXPECT_EQ(GridRows(), opened);
        EXPECT_FALSE(grid().IsModified());
    }
}

// The modified mark is set only when a translation was filled or a row appended. A mark already
// set is kept. Merging an empty translation into a row whose translation is empty changes nothing.
TEST_F(MergeTest, ModifiedMarkFollowsWhatChanged) {
    struct Case {
        const char* what;
        bool modifiedBefore;
        std::string file;
        bool modifiedAfter;
    } cases[] = {
        {"filled a translation", false, "\"a\",\"x\";\n", true},
        {"appended a row", false, "\"new\",\"\";\n", true},
        {"nothing changed, clean", false, "\"b\",\"y\";\n", false},
        {"nothing changed, modified", true, "\"b\",\"y\";\n", true},
        {"empty translation only", false, "\"a\",\"\";\n", false},
    };
    for (const Case& c : cases) {
        // Each case starts from the same two rows; only the case that sets the flag begins
        // modified.
        SetRows({{"a", ""}, {"b", "kept"}});
        if (c.modifiedBefore)
            grid().SetModify();
        Merge(dir.Write("m.tr", c.file));
        EXPECT_EQ(grid().IsModified(), c.modifiedAfter) << c.what;
    }
}

TEST_F(MergeTest, DeclinedOrCancelledChangesNothing) {
    struct Case {
        const char* what;
        int answer;
        bool choose;
    } cases[] = {{"no", 0, false}, {"closed", -1, false}, {"selector cancelled", 1, true}};
    for (const Case& c : cases) {
        StartGrid();
        grid().SetModify();
        backend().Answer(c.answer);
        if (c.choose)
            backend().ChooseCancel();
        w().MergeLanguageFile();
        EXPECT_EQ(GridRows(), StartRows()) << c.what;
        EXPECT_FALSE(grid().IsEnabled()) << c.what;
        EXPECT_TRUE(grid().IsModified()) << c.what;
        EXPECT_FALSE(w().fileLoaded) << c.what;
        // The file selector is opened only after a Yes.
        EXPECT_EQ(backend().fileSelections.size(), c.choose ? 1u : 0u) << c.what;
        // Clearing the recorded selections lets the next case count from zero.
        backend().fileSelections.clear();
    }
}

TEST_F(MergeTest, UnreadableFileChangesNothing) {
    std::string folder = dir.File("folder.tr");
    // A directory named like a language file makes the read fail rather than report the file as
    // missing.
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The sparse file has a size of 64LL << 30, that is 68,719,476,736 bytes, without taking that
    // much disk space.
    const std::pair<std::string, std::string> files[] = {
        {folder, "Is a directory"},
        {dir.WriteSparse("huge.tr", 64LL << 30), "Too large to read into memory"},
    };
    for (const auto& [path, reason] : files) {
        StartGrid();
        Merge(path);
        // The reason follows the path after a colon, and the message is an exclamation rather than
        // a question.
        EXPECT_EQ(LastMessage(), "Unable to read " + path + ": " + reason);
        EXPECT_EQ(backend().messages.back().kind, ui::MessageKind::Exclamation);
        EXPECT_EQ(GridRows(), StartRows());
        EXPECT_FALSE(grid().IsEnabled());
        EXPECT_FALSE(w().fileLoaded);
    }
}

// A file that does not exist still enables the grid and counts as loaded. It adds no rows and
// leaves the grid unmodified.
TEST_F(MergeTest, MissingFileOnlyEnablesTheGrid) {
    StartGrid();
    backend().Answer(1);  // Merge answers the merge question; this goes on with the missing file
    Merge(dir.File("missing.tr"));
    EXPECT_EQ(GridRows(), StartRows());
    EXPECT_TRUE(grid().IsEnabled());
    EXPECT_FALSE(grid().IsModified());
    EXPECT_TRUE(w().fileLoaded);
    EXPECT_EQ(backend().messages.size(), 2u);  // the merge question and the missing file's
    EXPECT_EQ(backend().Unanswered(), 0);
}

// The merge looks rows up by key; the result must be the one a scan of every
// row for every entry gives. Many duplicates, markers and tildes inside, keys
// of many lengths, and entries both in the writer's shape and on one line.
TEST_F(MergeTest, SameAsScanningEveryRow) {
    // Masters are concatenated from one to four of these pieces, so keys come out with tildes and
    // spaces inside or at their ends, or end up blank or empty.
    const char* const masters[] = {"a", "b", "a~b", "~a", " a", "a ", "b~", " ", "", "Seven b"};
    // Two of the six translations are empty, so rows start out empty about a third of the time.
    const char* const translations[] = {"", "", "x", " y", "z ", "~"};
    for (uint32_t seed : {3u, 17u, 2024u}) {
        SCOPED_TRACE(seed);
        uint32_t state = seed;
        // A linear congruential generator with a fixed seed makes each run repeatable. Only bits
        // 16 and up are used, because its low bits repeat on short cycles.
        auto pick = [&](int n) {
            state = state * 1664525u + 1013904223u;
            return (int)((state >> 16) % n);
        };
        auto text = [&](int words) {
            std::string s;
            for (int i = 0; i < words; i++)
                s += masters[pick(10)];
            return s;
        };
        Rows rows;
        for (int i = 0; i < 40; i++)
            rows.emplace_back(MarkSpaces(text(1 + pick(4))), translations[pick(6)]);
        std::string file;
        for (int i = 0; i < 600; i++) {
            const std::string master = text(1 + pick(4));
            // About half the entries use the writer's layout, with the translation on its own
            // tabbed line; the rest keep master and translation on one line.
            const char* separator = pick(2) ? "\",\n\t\"" : "\",\"";
            file += "\"" + master + separator + translations[pick(6)] + "\";\n\n";
        }

        Rows expected = rows;
        // The reference model: entries with a blank master are skipped. Every row whose unmarked
        // master equals the entry's is filled if empty, and an unmatched entry is appended.
        // Appended rows join the scan, so a later duplicate can fill an appended row that is still
        // empty.
        for (const LanguageLine& line : ReadLanguageLines(file)) {
            if (base::TrimBoth(line.master).empty())
                continue;
            bool found = false;
            for (auto& row : expected) {
                if (UnmarkSpaces(row.first) != line.master)
                    continue;
                found = true;
                // Once filled, a row is no longer empty, so the first non-empty translation for a
                // key wins.
                if (row.second.empty())
                    row.second = MarkSpaces(line.translation);
            }
            if (!found)
                expected.emplace_back(MarkSpaces(line.master), MarkSpaces(line.translation));
        }

        SetRows(rows);
        Merge(dir.Write("random.tr", file));
        EXPECT_EQ(GridRows(), expected);
    }
}
