// Exporting the machine-translation list and merging the translated list back.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "tests/editor/FileCommandsFixture.h"

namespace {

// Export and MergeBack queue the given path as the answer to the next file selector and then run
// the window's command, so each call answers the one selector that command opens.
class MachineListTest : public FileCommandsTest {
protected:
    void Export(const std::string& path) {
        backend().Choose(path);
        w().ExportMachineList();
    }
    void MergeBack(const std::string& path) {
        backend().Choose(path);
        w().MergeMachineList();
    }
};

}  // namespace

TEST_F(MachineListTest, ExportWritesOneMasterPerLine) {
    // Every row gives one line, whether or not it has a translation and even when its master is
    // empty. A master holding the two-character marker backslash-v loses everything up to its
    // first marker, and the markers themselves: a\vb\vc is written as bc and ends\v as an empty
    // line. Quotes, %s and the escaped \n pass through unchanged.
    SetRows({{"plain", "x"}, {"a\\vb\\vc", ""}, {"~lead~", ""}, {"", "y"}, {"say \"x\" %s\\n", ""}, {"ends\\v", ""}});
    std::string path = dir.File("list.txt");
    Export(path);
    EXPECT_EQ(ReadBytes(path), "plain\nbc\n~lead~\n\nsay \"x\" %s\\n\n\n");
    // Export records the list as the last file but leaves the grid's modified mark as it was.
    EXPECT_EQ(w().lastFile, path);
    EXPECT_FALSE(grid().IsModified());

    const auto& sel = backend().fileSelections.back();
    EXPECT_TRUE(sel.saveAs);
    EXPECT_EQ(sel.title, "Save List for google translation");
    ASSERT_EQ(sel.types.size(), 1u);
    EXPECT_EQ(sel.types[0].name, "Text Files");
    EXPECT_EQ(sel.types[0].mask, "*.txt");
    EXPECT_EQ(sel.defaultExt, "txt");
    // The progress text names only the file, not its folder, and the last progress event closes
    // the indicator.
    bool shown = false;
    for (const auto& e : backend().progressEvents)
        shown = shown || e.text == "Saving 'list.txt'";
    EXPECT_TRUE(shown);
    EXPECT_EQ(backend().progressEvents.back().what, "close");
}

// The export's selector starts as the save left it; the save itself proposes the current file.
TEST_F(MachineListTest, ExportProposesTheNameChosenLast) {
    OpenText("DE-DE.UTF-8.tr", "LANGUAGE \"DE-DE.UTF-8\";\n\"Open\",\n\t\"\";\n");
    backend().Choose(dir.File("merged.tr"));
    ASSERT_TRUE(w().SaveLanguageFile());
    EXPECT_EQ(backend().fileSelections.back().presetName, "DE-DE.UTF-8.tr");

    Export(dir.File("list.txt"));
    // After the save, the export proposes the name just saved, in that file's folder, rather than
    // the open file.
    EXPECT_EQ(backend().fileSelections.back().presetName, "merged.tr");
    EXPECT_EQ(backend().fileSelections.back().activeDir + "/merged.tr", dir.File("merged.tr"));

    MergeBack(dir.File("list.txt"));
    EXPECT_EQ(backend().fileSelections.back().presetName, "list.txt");

    backend().Choose(dir.File("merged.tr"));
    ASSERT_TRUE(w().SaveLanguageFile());
    // The save goes back to proposing the current file, and no question was left unanswered along
    // the way.
    EXPECT_EQ(backend().fileSelections.back().presetName, "merged.tr");
    EXPECT_EQ(backend().Unanswered(), 0);
}

TEST_F(MachineListTest, ExportNameEndsInTxtAndKeepsTheMark) {
    struct Case {
        std::string typed, written;
        bool modified;
    } cases[] = {{"list", "list.txt", true}, {"de.tr", "de.txt", false}, {"a.b.txt", "a.b.txt", true}};
    for (const Case& c : cases) {
        SetRows(StartRows());
        if (c.modified)
            grid().SetModify();
        Export(dir.File(c.typed));
        EXPECT_EQ(w().lastFile, dir.File(c.written));
        // StartRows holds thirty empty rows, so the list is thirty newlines.
        EXPECT_EQ(ReadBytes(dir.File(c.written)), std::string(30, '\n')) << c.typed;
        EXPECT_EQ(grid().IsModified(), c.modified) << c.typed;
    }
}

// As for the language file: the written name ends in .txt, backslashes become
// slashes, and an existing file that the selector did not confirm is replaced
// only after a Yes. The selector works in the folder "in".
TEST_F(MachineListTest, ExportAsksBeforeReplacingAFileTheSelectorDidNotConfirm) {
    struct Case {
        std::string typed, existing, written;
        bool asks;
        int answer;
    } cases[] = {
        {"list.UTF-8", "list.txt", "list.txt", true, 0}, {"list.UTF-8", "list.txt", "list.txt", true, 1},
        {"list", "list.txt", "list.txt", false, 1},      {"list.txt", "list.txt", "list.txt", false, 1},
        {"de.tr", "de.tr", "de.txt", false, 1},          {"a\\b.tr", "a/b.txt", "a/b.txt", true, 0},
        {"a\\b.txt", "a/b.txt", "a/b.txt", true, 1},     {"a\\b", "a/b.txt", "a/b.txt", true, 0},
        {"..\\x.tr", "../x.txt", "../x.txt", true, 0},   {"..\\x.tr", "../x.tr", "../x.txt", false, 1},
    };
    for (const Case& c : cases) {
        // A fresh folder per case holds in/ and in/a, so a\b resolves to in/a/b.txt and ..\x to a
        // file beside in/.
        TempDir folder;
        ASSERT_EQ(mkdir(folder.File("in").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(folder.File("in/a").c_str(), 0755), 0);
        folder.Write("in/" + c.existing, "old bytes");
        SetRows({{"a", ""}});
        // The last file changes only when the list is written, so this preset value shows whether
        // the export went ahead.
        w().lastFile = "/before.txt";
        backend().ClearRecords();
        // Answer 1 is the Yes that allows replacing and 0 declines. A question comes only for a
        // rewritten name that already exists, such as list.UTF-8 becoming list.txt, or a name with
        // a backslash; list and list.txt do not ask.
        if (c.asks)
            backend().Answer(c.answer);
        Export(folder.File("in/" + c.typed));
        const bool writes = !c.asks || c.answer == 1;
        const std::string what = c.typed + " over " + c.existing;
        EXPECT_EQ(MessageCount(), c.asks ? 1u : 0u) << what;
        if (c.asks) {
            EXPECT_EQ(LastMessage(),
                      "A file named " + base::GetFileName(c.written) + " already exists.\nDo you want to replace it?");
        }
        EXPECT_EQ(backend().Unanswered(), 0) << what;
        EXPECT_EQ(ReadBytes(folder.File("in/" + c.written)), writes ? "a\n" : "old bytes") << what;
        EXPECT_EQ(w().lastFile, writes ? folder.File("in/" + c.written) : "/before.txt") << what;
        // When the name was rewritten, say de.tr to de.txt, the file under the typed name keeps
        // its bytes.
        if (c.existing != c.written) {
            EXPECT_EQ(ReadBytes(folder.File("in/" + c.existing)), "old bytes") << what;
        }
    }
}

// A list name that held no file when it was chosen, where another program
// saved meanwhile: that file is replaced only after a Yes.
TEST_F(MachineListTest, ExportDoesNotReplaceUnaskedAFileThatAppearedUnderANewName) {
    for (int answer : {0, 1}) {
        TempDir folder;
        const std::string path = folder.File("list.txt");
        SetRows({{"a", ""}});
        w().lastFile = "/before.txt";
        backend().ClearRecords();
        // The hook fires once, when the progress indicator opens after the selector has closed,
        // and puts a file under the chosen name. It then clears itself so later progress events do
        // nothing.
        backend().whenProgressOpens = [&] {
            folder.Write("list.txt", "the other program's bytes");
            backend().whenProgressOpens = nullptr;
        };
        backend().Answer(answer);
        Export(path);
        ASSERT_EQ(MessageCount(), 1u) << answer;
        EXPECT_EQ(LastMessage(), "A file named list.txt already exists.\nDo you want to replace it?");
        EXPECT_EQ(ReadBytes(path), answer == 1 ? "a\n" : "the other program's bytes");
        EXPECT_EQ(w().lastFile, answer == 1 ? path : "/before.txt");
    }
}

TEST_F(MachineListTest, ExportFailureIsReported) {
    std::string folder = dir.File("folder.txt");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string full = dir.Write("full.txt", "old");
    SetRows({{"a", ""}});

    // A folder named like a text file cannot be opened for writing, yet the last file still
    // becomes that path.
    Export(folder);
    EXPECT_EQ(LastMessage(), "Unable to open " + folder);
    EXPECT_EQ(w().lastFile, folder);

    // The first write fails with EIO. The message carries strerror's text as an exclamation, and
    // the existing file keeps its old contents.
    base::SetWriteFaultForTesting(1, EIO);
    Export(full);
    base::ClearWriteFaultForTesting();
    EXPECT_EQ(LastMessage(), "Unable to write " + full + ": " + strerror(EIO));
    EXPECT_EQ(backend().messages.back().kind, ui::MessageKind::Exclamation);
    EXPECT_EQ(ReadBytes(full), "old");
}

TEST_F(MachineListTest, MergeBackFillsOnlyEmptyTranslations) {
    SetRows({{"a", ""}, {"b", "kept"}, {"c", "~"}, {"d", ""}, {"e", ""}});
    std::string path = dir.Write("back.txt", "A \\ n \"q\"\nB\n\nC\nD% s\r\n   \n\n");
    MergeBack(path);
    // Rows b and c already have translations, a lone tilde counting as one, so the lines B and C
    // are dropped.
    Rows expected = {{"a", "A\\n 'q'"}, {"b", "kept"}, {"c", "~"}, {"d", "D %s\r"}, {"e", "   "}};
    EXPECT_EQ(GridRows(), expected);
    EXPECT_TRUE(grid().IsModified());
    // Merging does not make the list the last file, and a successful merge shows no message.
    EXPECT_EQ(w().lastFile, "");
    EXPECT_TRUE(backend().messages.empty());

    const auto& sel = backend().fileSelections.back();
    EXPECT_FALSE(sel.saveAs);
    EXPECT_EQ(sel.title, "Select google translation File");
    ASSERT_EQ(sel.types.size(), 1u);
    EXPECT_EQ(sel.types[0].name, "Google Files");
    // The filter mask keeps its leading space.
    EXPECT_EQ(sel.types[0].mask, " *.txt");
}

// When every row already has a translation nothing is filled, and the mark stays as it was.
TEST_F(MachineListTest, MergeBackThatChangesNothingKeepsTheMark) {
    for (bool modified : {false, true}) {
        SetRows({{"a", "x"}, {"b", "~"}});
        if (modified)
            grid().SetModify();
        MergeBack(dir.Write("back.txt", "A\nB\n"));
        EXPECT_EQ(GridRows(), (Rows{{"a", "x"}, {"b", "~"}}));
        EXPECT_EQ(grid().IsModified(), modified);
    }
}

TEST_F(MachineListTest, LengthMustMatchTheGrid) {
    struct Case {
        const char* what;
        std::string list;
    } cases[] = {
        {"one line short", "A\nB\n"},
        {"one line too many", "A\nB\nC\nD\n"},
        {"an empty line does not count", "A\n\nB\n"},
        {"a NUL byte ends the list", std::string("A\nB\0\nC\n", 7)},
        {"missing file", ""},
    };
    // Three rows need three counted lines. Blank lines do not count, and the NUL after B cuts
    // A\nB\0\nC\n to the two lines A and B.
    for (const Case& c : cases) {
        SetRows({{"a", ""}, {"b", ""}, {"c", ""}});
        std::string path = std::string(c.what) == "missing file" ? dir.File("missing.txt") : dir.Write("l.txt", c.list);
        size_t before = MessageCount();
        bool missing = std::string(c.what) == "missing file";
        if (missing)
            backend().Answer(1);  // go on with the missing file
        MergeBack(path);
        // A missing file adds its own question before the length message, so the count grows by
        // two there and by one otherwise.
        ASSERT_EQ(MessageCount(), before + 1 + missing) << c.what;
        EXPECT_EQ(LastMessage(), "Length of translation file differ") << c.what;
        EXPECT_EQ(backend().messages.back().kind, ui::MessageKind::Information);
        EXPECT_EQ(GridRows(), (Rows{{"a", ""}, {"b", ""}, {"c", ""}})) << c.what;
        EXPECT_FALSE(grid().IsModified()) << c.what;
    }
}

TEST_F(MachineListTest, EmptyGridAndEmptyList) {
    SetRows({});
    // Two blank lines count as zero lines, matching zero rows, so nothing is reported.
    MergeBack(dir.Write("empty.txt", "\n\n"));
    EXPECT_EQ(grid().GetCount(), 0);
    EXPECT_TRUE(backend().messages.empty());
}

TEST_F(MachineListTest, UnreadableListChangesNothing) {
    std::string folder = dir.File("folder.txt");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::pair<std::string, std::string> files[] = {
        {folder, "Is a directory"},
        {dir.WriteSparse("huge.txt", 64LL << 30), "Too large to read into memory"},
    };
    // 64LL << 30 makes a 64 GiB sparse file, which is reported as too large rather than read. The
    // folder fails with the system's reason.
    for (const auto& [path, reason] : files) {
        SetRows({{"a", ""}});
        grid().SetModify();
        w().lastFile = "before";
        MergeBack(path);
        EXPECT_EQ(LastMessage(), "Unable to read " + path + ": " + reason);
        EXPECT_EQ(GridRows(), (Rows{{"a", ""}}));
        EXPECT_TRUE(grid().IsModified());
        EXPECT_EQ(w().lastFile, "before");
    }
}

TEST_F(MachineListTest, CancelledSelectorsChangeNothing) {
    SetRows({{"a", ""}});
    // With both selectors cancelled no file is written or read, and no progress indicator opens.
    backend().ChooseCancel();
    w().ExportMachineList();
    backend().ChooseCancel();
    w().MergeMachineList();
    EXPECT_EQ(GridRows(), (Rows{{"a", ""}}));
    EXPECT_EQ(w().lastFile, "");
    EXPECT_TRUE(backend().messages.empty());
    EXPECT_TRUE(backend().progressEvents.empty());
}

TEST_F(MachineListTest, ExportedListMergesBack) {
    // Empty translations receive the exported master text and the existing Beenden stays. The
    // backslash-v master comes back as Tab, the part left after its markers.
    SetRows({{"Open", ""}, {"Save %s", ""}, {"Quit", "Beenden"}, {"~Name:~", ""}, {"x\\vTab\\v", ""}});
    std::string path = dir.File("round.txt");
    Export(path);
    MergeBack(path);
    Rows expected = {
        {"Open", "Open"}, {"Save %s", "Save %s"}, {"Quit", "Beenden"}, {"~Name:~", "~Name:~"}, {"x\\vTab\\v", "Tab"}};
    EXPECT_EQ(GridRows(), expected);
}
