// Saving, opening and creating language files through the editor's commands.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "lexquill/LanguageFile.h"
#include "tests/editor/FileCommandsFixture.h"

namespace {

// These are the rows as the grid holds them. The tilde in "Name:~" is written to the file as a
// blank and read back as a tilde.
const Rows ExampleRows = {{"Open", "\xC3\x96"
                                   "ffnen"},
                          {"Name:~", "Name:~"},
                          {"Say \"Hello\"", ""}};
// This is what saving ExampleRows writes. It starts with a LANGUAGE header built from the file
// name, then gives each row as a master line, a tab-indented translation line and a blank line.
// Double quotes in a text are written as apostrophes.
const std::string ExampleFile = "LANGUAGE \"DE-DE UTF-8\";\n"
                                "\"Open\",\n\t\"\xC3\x96"
                                "ffnen\";\n\n"
                                "\"Name: \",\n\t\"Name: \";\n\n"
                                "\"Say 'Hello'\",\n\t\"\";\n\n";

// The rows ExampleFile reads back as: its double quote was written as an apostrophe.
const Rows ExampleFileRows = {{"Open", "\xC3\x96"
                                       "ffnen"},
                              {"Name:~", "Name:~"},
                              {"Say 'Hello'", ""}};

// These are the rows the reader should give for the mixed-layout fixture. They include tildes at
// either end, escaped and plain quotes, and a master with an empty translation.
const Rows MixedLayoutRows = {
    {"Open", "\xC3\x96"
             "ffnen"},
    {"A long master text continued on a second line", "Ein langer Text auf zwei Zeilen"},
    {"One line", "~\"with a blank before its translation\""},
    {"Name:~", "~Name:"},
    {"Quote \\\"x\\\" and \"y\"", "Tabhere"},
    {"Only a master", ""},
};

}  // namespace

// [SECTION] Saving

TEST_F(FileCommandsTest, SaveWritesTheGridAndClearsTheMark) {
    // Setting the mark first makes it visible that the save clears it.
    SetRows(ExampleRows);
    grid().SetModify();
    std::string path = dir.File("DE-DE.UTF-8.tr");
    backend().Choose(path);

    EXPECT_TRUE(w().SaveLanguageFile());
    EXPECT_EQ(ReadBytes(path), ExampleFile);
    EXPECT_FALSE(grid().IsModified());
    EXPECT_EQ(w().currentFile, path);
    EXPECT_EQ(w().lastFile, path);
    // The grid itself keeps its double quotes; only the file holds apostrophes.
    EXPECT_EQ(GridRows(), ExampleRows);

    ASSERT_EQ(backend().fileSelections.size(), 1u);
    const auto& sel = backend().fileSelections[0];
    EXPECT_TRUE(sel.saveAs);
    // With no file open, the selector uses this title, one .tr filter, the default extension,
    // ExeFolder() as its starting folder and no preset name.
    EXPECT_EQ(sel.title, "Save Language file (save as format EN-EN.UTF-8.tr");
    ASSERT_EQ(sel.types.size(), 1u);
    EXPECT_EQ(sel.types[0].name, "Language Files");
    EXPECT_EQ(sel.types[0].mask, "*.tr");
    EXPECT_EQ(sel.defaultExt, "tr");
    EXPECT_EQ(sel.activeDir, ExeFolder());
    EXPECT_EQ(sel.presetName, "");

    // The progress window showed the file's name while saving and was closed at the end, with no
    // message shown.
    bool shown = false;
    for (const auto& e : backend().progressEvents)
        shown = shown || e.text == "Saving 'DE-DE.UTF-8.tr'";
    EXPECT_TRUE(shown);
    ASSERT_FALSE(backend().progressEvents.empty());
    EXPECT_EQ(backend().progressEvents.back().what, "close");
    EXPECT_TRUE(backend().messages.empty());
}

// After de.tr is opened, the save selector starts in its folder with its name preset. Saving as
// other.tr makes that the current file, and the header line is built from the new name, "other".
TEST_F(FileCommandsTest, SaveStartsAtTheCurrentFileAndProposesItsName) {
    std::string opened = OpenText("de.tr", ExampleFile);
    std::string other = dir.File("other.tr");
    backend().Choose(other);
    ASSERT_TRUE(w().SaveLanguageFile());
    const auto& sel = backend().fileSelections.back();
    EXPECT_EQ(sel.activeDir, base::UnixPath(base::GetFileDirectory(opened)));
    EXPECT_EQ(sel.presetName, "de.tr");
    EXPECT_EQ(w().currentFile, other);
    // The header cell keeps the name of the file that was opened.
    EXPECT_EQ(grid().GetColumnName(1), "Translation de.tr");
    EXPECT_EQ(ReadBytes(other), "LANGUAGE \"other\";" + ExampleFile.substr(ExampleFile.find('\n')));
}

// The chosen name loses its last extension, if any, and takes .tr. The header is the remaining
// name with dots turned into blanks, so "a.b.c.tr" gives "a b c". With no rows the file holds the
// header line alone.
TEST_F(FileCommandsTest, SavedNameAlwaysEndsInTr) {
    struct Case {
        std::string typed, saved, header;
    } cases[] = {
        {"de", "de.tr", "de"},
        {"DE-DE.UTF-8", "DE-DE.tr", "DE-DE"},
        {"list.txt", "list.tr", "list"},
        {"a.b.c.tr", "a.b.c.tr", "a b c"},
    };
    for (const Case& c : cases) {
        SetRows({});
        backend().Choose(dir.File(c.typed));
        ASSERT_TRUE(w().SaveLanguageFile()) << c.typed;
        EXPECT_EQ(w().currentFile, dir.File(c.saved));
        EXPECT_EQ(ReadBytes(dir.File(c.saved)), "LANGUAGE \"" + c.header + "\";\n") << c.typed;
    }
}

// The name written always ends in .tr, and backslashes become slashes. When
// that is an existing file the selector did not confirm (it asks only about
// the name it gives back), the command asks first, and No leaves everything as
// it was. The selector works in the folder "in".
TEST_F(FileCommandsTest, SaveAsksBeforeReplacingAFileTheSelectorDidNotConfirm) {
    struct Case {
        std::string typed;     // what the selector gives back (after adding .tr to a name without dot)
        std::string existing;  // a file there before
        std::string written;   // the name the command writes
        bool asks;             // whether the command asks about it
        int answer;            // 1 Yes, 0 No
    } cases[] = {
        {"DE-DE.UTF-8", "DE-DE.tr", "DE-DE.tr", true, 0},
        {"DE-DE.UTF-8", "DE-DE.tr", "DE-DE.tr", true, 1},
        {"X.bak", "X.tr", "X.tr", true, 0},
        {"X.bak", "X.bak", "X.tr", false, 1},  // the selector confirmed X.bak, X.tr is new
        {"a.b.c", "a.b.tr", "a.b.tr", true, 1},
        {"t.", "t.tr", "t.tr", true, 0},
        {"de", "de.tr", "de.tr", false, 1},     // the selector added .tr and asked itself
        {"de.tr", "de.tr", "de.tr", false, 1},  // confirmed in the selector
        {"new.UTF-8", "", "new.tr", false, 1},
        {".tr", ".tr", ".tr", false, 1},
        {"a\\b.tr", "a/b.tr", "a/b.tr", true, 0},
        {"a\\b.tr", "a/b.tr", "a/b.tr", true, 1},
        {"a\\b.tr", "a\\b.tr", "a/b.tr", false, 1},  // the selector confirmed a\b.tr, a/b.tr is new
        {"a\\b", "a/b.tr", "a/b.tr", true, 0},
        {"..\\x.tr", "../x.tr", "../x.tr", true, 0},
        {"..\\x.tr", "../x.tr", "../x.tr", true, 1},
        {"..\\x.tr", "", "../x.tr", false, 1},
    };
    // Each case works in a fresh temporary folder. Because "in/a" exists, a backslash name turned
    // into "a/b.tr" lands in a real subfolder.
    for (const Case& c : cases) {
        TempDir folder;
        ASSERT_EQ(mkdir(folder.File("in").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(folder.File("in/a").c_str(), 0755), 0);
        const std::string what = c.typed + " over " + c.existing + (c.answer ? ", yes" : ", no");
        if (!c.existing.empty())
            folder.Write("in/" + c.existing, "old bytes");
        // A current and last file outside the folder show whether a refused save leaves both
        // untouched.
        std::string before = "/before/de.tr";
        w().currentFile = w().lastFile = before;
        SetRows(ExampleRows);
        grid().SetModify();
        backend().ClearRecords();
        backend().Choose(folder.File("in/" + c.typed));
        if (c.asks)
            backend().Answer(c.answer);
        // The file is written unless the command asks and hears No.
        const bool writes = !c.asks || c.answer == 1;

        EXPECT_EQ(w().SaveLanguageFile(), writes) << what;
        std::string path = folder.File("in/" + c.written);
        if (c.asks) {
            ASSERT_EQ(MessageCount(), 1u) << what;
            EXPECT_EQ(backend().messages[0].kind, ui::MessageKind::Question);
            EXPECT_EQ(LastMessage(),
                      "A file named " + base::GetFileName(c.written) + " already exists.\nDo you want to replace it?");
        } else {
            EXPECT_EQ(MessageCount(), 0u) << what << ": " << LastMessage();
        }
        // No queued answer may be left over, so the command asked exactly when the case expects
        // it.
        EXPECT_EQ(backend().Unanswered(), 0) << what;
        if (writes) {
            EXPECT_EQ(ReadBytes(path).rfind("LANGUAGE", 0), 0u) << what;
            EXPECT_EQ(w().currentFile, path) << what;
            EXPECT_FALSE(grid().IsModified()) << what;
        } else {
            EXPECT_EQ(ReadBytes(path), "old bytes") << what;
            EXPECT_EQ(w().currentFile, before) << what;
            EXPECT_EQ(w().lastFile, before) << what;
            EXPECT_TRUE(grid().IsModified()) << what;
            EXPECT_TRUE(backend().progressEvents.empty()) << what;
        }
        // A file under a different name, such as X.bak beside X.tr or a\b.tr beside a/b.tr, keeps
        // its old bytes.
        if (c.existing != c.written && !c.existing.empty()) {
            EXPECT_EQ(ReadBytes(folder.File("in/" + c.existing)), "old bytes") << what;
        }
    }
}

// A name that held no file when it was chosen, where another program saved
// meanwhile: that file is replaced only after a Yes.
TEST_F(FileCommandsTest, SaveDoesNotReplaceUnaskedAFileThatAppearedUnderANewName) {
    for (int answer : {0, 1}) {
        TempDir folder;
        const std::string path = folder.File("new.tr");
        w().currentFile = w().lastFile = "/before/de.tr";
        SetRows(ExampleRows);
        grid().SetModify();
        backend().ClearRecords();
        backend().Choose(path);
        // The hook runs when the progress window opens, after the name was chosen, and writes the
        // file as another program would. It removes itself so it fires only once.
        backend().whenProgressOpens = [&] {
            folder.Write("new.tr", "the other program's bytes");
            backend().whenProgressOpens = nullptr;
        };
        backend().Answer(answer);

        // A file that appears after the choice still draws the question. Only Yes overwrites it.
        // No leaves the other program's bytes, the mark and both file names.
        EXPECT_EQ(w().SaveLanguageFile(), answer == 1) << answer;
        ASSERT_EQ(MessageCount(), 1u) << answer;
        EXPECT_EQ(LastMessage(), "A file named new.tr already exists.\nDo you want to replace it?");
        EXPECT_EQ(backend().Unanswered(), 0);
        if (answer == 1) {
            EXPECT_EQ(ReadBytes(path).rfind("LANGUAGE", 0), 0u);
            EXPECT_FALSE(grid().IsModified());
            EXPECT_EQ(w().currentFile, path);
        } else {
            EXPECT_EQ(ReadBytes(path), "the other program's bytes");
            EXPECT_TRUE(grid().IsModified());
            EXPECT_EQ(w().currentFile, "/before/de.tr");
            EXPECT_EQ(w().lastFile, "/before/de.tr");
        }
    }
}

// Copies of the old bytes that an interrupted save left beside the file are
// named when the file is opened and saved, and are never removed.
TEST_F(FileCommandsTest, CopiesLeftByAnInterruptedSaveAreNamedAndKept) {
    // The leftover copy sits beside de.tr with a leading dot. The same information notice names it
    // when the file is opened and again when it is saved, and the copy's bytes stay.
    std::string path = dir.Write("de.tr", ExampleFile);
    std::string copy = dir.Write(".de.tr.backup-Ab3x9Z", "the old bytes");
    const std::string notice = "A save of de.tr did not end. A whole copy of the file as it was before is kept in:\n" +
                               copy + "\nIt is left in place: check it, and remove it when you no longer need it.";
    Open(path);
    ASSERT_EQ(MessageCount(), 1u);
    EXPECT_EQ(backend().messages.back().kind, ui::MessageKind::Information);
    EXPECT_EQ(LastMessage(), notice);
    EXPECT_EQ(grid().GetCount(), (int)ExampleRows.size());

    grid().Set(0, 1, "changed");
    grid().SetModify();
    backend().ClearRecords();
    backend().Choose(path);
    ASSERT_TRUE(w().SaveLanguageFile());
    ASSERT_EQ(MessageCount(), 1u);
    EXPECT_EQ(LastMessage(), notice);
    EXPECT_EQ(ReadBytes(copy), "the old bytes");

    // Without a copy, nothing is said.
    ASSERT_EQ(unlink(copy.c_str()), 0);
    backend().ClearRecords();
    Open(path);
    EXPECT_EQ(MessageCount(), 0u);
}

// Saving through a link to a file that does not exist yet creates that file and keeps the link.
TEST_F(FileCommandsTest, SaveThroughADanglingLinkCreatesItsFile) {
    // The link points at a name that does not exist yet. After the save, lstat still sees a link,
    // the target holds the file, and the header comes from the link's name, "S3".
    std::string link = dir.File("S3.tr");
    ASSERT_EQ(symlink("target.tr", link.c_str()), 0);
    SetRows(ExampleRows);
    grid().SetModify();
    backend().Choose(link);
    ASSERT_TRUE(w().SaveLanguageFile());
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(dir.File("target.tr")).rfind("LANGUAGE \"S3\";", 0), 0u);
    EXPECT_FALSE(grid().IsModified());
}

TEST_F(FileCommandsTest, SaveOverALongerFileRewritesIt) {
    // The 5000-byte file is replaced by the shorter content with nothing of the old bytes left at
    // its end. The test expects permission bits 0644 afterwards.
    std::string path = dir.Write("de.tr", std::string(5000, 'x'));
    SetRows(ExampleRows);
    backend().Choose(path);
    ASSERT_TRUE(w().SaveLanguageFile());
    EXPECT_EQ(ReadBytes(path), "LANGUAGE \"de\";" + ExampleFile.substr(ExampleFile.find('\n')));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Cancelling the selector returns false, keeps the mark, the current file and its bytes, and never
// opens a progress window.
TEST_F(FileCommandsTest, SaveCancelledChangesNothing) {
    std::string opened = OpenText("de.tr", ExampleFile);
    grid().Set(0, 1, "changed");
    grid().SetModify();
    backend().ChooseCancel();
    EXPECT_FALSE(w().SaveLanguageFile());
    EXPECT_TRUE(grid().IsModified());
    EXPECT_EQ(w().currentFile, opened);
    EXPECT_EQ(ReadBytes(opened), ExampleFile);
    EXPECT_TRUE(backend().progressEvents.empty());
}

// Each case makes the save fail either at opening or at writing. The message starts with the
// case's text and names the path once, adding the ENOSPC reason for write failures.
TEST_F(FileCommandsTest, SaveFailureKeepsTheOldFileAndTheMark) {
    struct Case {
        const char* what;
        std::string name;
        std::string message;  // the start of the message
    } cases[] = {
        {"a folder", "folder.tr", "Unable to open "},
        {"a read-only file", "readonly.tr", "Unable to open "},
        {"a missing folder", "missing/de.tr", "Unable to open "},
        {"a full disk", "full.tr", "Unable to write "},
        {"a name that looks like markup", "a&b [* x ] `.tr", "Unable to open "},  // shown whole
        {"a file locked by another writer", "locked.tr", "Unable to open "},
        {"a file under another writer's record lock", "recordlocked.tr", "Unable to open "},
        {"a link that loops", "loop.tr", "Unable to open "},
        {"a hard link on a full disk", "linked.tr", "Unable to write "},
    };
    ASSERT_EQ(mkdir(dir.File("folder.tr").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.File("a&b [* x ] `.tr").c_str(), 0755), 0);
    chmod(dir.Write("readonly.tr", "old").c_str(), 0444);
    dir.Write("full.tr", "old");
    // flock on a separate descriptor holds an exclusive lock that conflicts with any lock the save
    // takes on its own open of the file.
    int lockFd = open(dir.Write("locked.tr", "old").c_str(), O_RDONLY);
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);
    // An open-file-description lock: like another program's, it conflicts with our own.
    int recordLockFd = open(dir.Write("recordlocked.tr", "old").c_str(), O_RDWR);
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    ASSERT_EQ(fcntl(recordLockFd, F_OFD_SETLK, &whole), 0);
    // The link names itself, so resolving it loops.
    ASSERT_EQ(symlink("loop.tr", dir.File("loop.tr").c_str()), 0);
    // linked.tr gets a second name, link-2.tr, so the file has two hard links when the write fault
    // hits.
    ASSERT_EQ(link(dir.Write("linked.tr", "old").c_str(), dir.File("link-2.tr").c_str()), 0);
    for (const Case& c : cases) {
        SetRows(ExampleRows);
        grid().SetModify();
        backend().ClearRecords();
        // The write fault is armed only for the two disk-full cases and cleared right after each
        // save, so later cases and the directory count are not affected.
        if (c.name == "full.tr" || c.name == "linked.tr")
            base::SetWriteFaultForTesting(10, ENOSPC);
        std::string path = dir.File(c.name);
        backend().Choose(path);
        size_t before = MessageCount();

        EXPECT_FALSE(w().SaveLanguageFile()) << c.what;
        base::ClearWriteFaultForTesting();
        ASSERT_EQ(MessageCount(), before + 1) << c.what;
        EXPECT_EQ(backend().messages.back().kind, ui::MessageKind::Exclamation);
        // The path once: followed by the reason when writing failed.
        EXPECT_EQ(LastMessage(),
                  c.message == "Unable to open " ? c.message + path : c.message + path + ": " + strerror(ENOSPC))
            << c.what;
        // Nothing is shown before a file that cannot be opened is reported.
        EXPECT_EQ(backend().progressEvents.empty(), c.message == "Unable to open ") << c.what;
        EXPECT_TRUE(grid().IsModified()) << c.what;
        // currentFile follows the chosen path even when the save fails.
        EXPECT_EQ(w().currentFile, path) << c.what;
        // Each file that existed before keeps its old bytes after the failed save.
        if (c.name == "readonly.tr" || c.name == "full.tr" || c.name == "locked.tr" || c.name == "linked.tr" ||
            c.name == "recordlocked.tr") {
            EXPECT_EQ(ReadBytes(path), "old") << c.what;
        }
    }
    close(lockFd);
    close(recordLockFd);
    // A failed write leaves no temporary file behind.
    int entries = 0;
    if (DIR* d = opendir(dir.Path().c_str())) {
        // Names starting with a dot, including "." and "..", are skipped. The nine left are the
        // folders, files and links made above, since "missing" was never created.
        while (dirent* e = readdir(d))
            entries += e->d_name[0] != '.';
        closedir(d);
    }
    EXPECT_EQ(entries, 9);
}

// [SECTION] The question about a modified grid

TEST_F(FileCommandsTest, OpenAsksAboutAModifiedGrid) {
    // Save says what happens after a Yes: no save at all, a name chosen and written, the selector
    // cancelled, or a folder chosen so the write fails.
    enum Save { NoSave, Saved, SaveCancelled, SaveFailed };
    struct Case {
        const char* what;
        int answer;
        Save save;
        bool opens;
    } cases[] = {
        {"cancel", -1, NoSave, false},
        {"no", 0, NoSave, true},
        {"yes, saved", 1, Saved, true},
        {"yes, save cancelled", 1, SaveCancelled, false},
        {"yes, save failed", 1, SaveFailed, false},
    };
    std::string file = dir.Write("file.tr", ExampleFile);
    ASSERT_EQ(mkdir(dir.File("folder.tr").c_str(), 0755), 0);
    const Rows edited = {{"mine", "unsaved"}};
    for (const Case& c : cases) {
        SetRows(edited);
        grid().SetModify();
        // Answers and choices are queued in the order they are used: the answer to the question,
        // then the save selector, then the open selector.
        backend().Answer(c.answer);
        if (c.save == Saved)
            backend().Choose(dir.File("saved.tr"));
        if (c.save == SaveCancelled)
            backend().ChooseCancel();
        if (c.save == SaveFailed)
            backend().Choose(dir.File("folder.tr"));
        if (c.opens)
            backend().Choose(file);
        // Clearing the selector records lets the count cover this call only.
        backend().fileSelections.clear();

        w().OpenLanguageFile();
        EXPECT_EQ(GridRows(), c.opens ? ExampleFileRows : edited) << c.what;
        EXPECT_EQ(grid().IsModified(), !c.opens) << c.what;
        // There is one selector for the save after a Yes, and one more when the open goes ahead; a
        // cancelled or failed save stops the open.
        size_t selectors = (c.save != NoSave) + c.opens;
        EXPECT_EQ(backend().fileSelections.size(), selectors) << c.what;
        if (c.save == Saved) {
            // The saved file's header comes from its name, "saved".
            EXPECT_EQ(ReadBytes(dir.File("saved.tr")), "LANGUAGE \"saved\";\n\"mine\",\n\t\"unsaved\";\n\n");
        }
    }
}

TEST_F(FileCommandsTest, NoQuestionWhenNotModified) {
    // Without a mark, opening asks nothing and replaces the rows.
    SetRows({{"a", "b"}});
    Open(dir.Write("file.tr", ExampleFile));
    EXPECT_TRUE(backend().messages.empty());
    EXPECT_EQ(GridRows(), ExampleFileRows);
}

// [SECTION] Opening

TEST_F(FileCommandsTest, OpenLoadsEveryLayoutTheReaderAccepts) {
    std::string path = FixturePath("mixed-layout.tr");
    Open(path);
    EXPECT_EQ(GridRows(), MixedLayoutRows);
    EXPECT_EQ(grid().GetColumnName(1), "Translation mixed-layout.tr");
    EXPECT_FALSE(grid().IsModified());
    EXPECT_TRUE(grid().IsEnabled());
    EXPECT_TRUE(w().fileLoaded);
    EXPECT_EQ(w().currentFile, path);
    // Opening does not set lastFile, while saving does.
    EXPECT_EQ(w().lastFile, "");

    // The open selector has the same filter without saveAs and, on the first open, starts in
    // ExeFolder().
    const auto& sel = backend().fileSelections.back();
    EXPECT_FALSE(sel.saveAs);
    ASSERT_EQ(sel.types.size(), 1u);
    EXPECT_EQ(sel.types[0].name, "Language Files");
    EXPECT_EQ(sel.types[0].mask, "*.tr");
    EXPECT_EQ(sel.activeDir, ExeFolder());

    // The next selector starts in the opened file's folder.
    Open(path);
    EXPECT_EQ(backend().fileSelections.back().activeDir, base::UnixPath(base::GetFileDirectory(path)));
}

TEST_F(FileCommandsTest, OpenedAndSavedFileKeepsItsBytes) {
    // These rows have tildes at either end, lone tildes, backslash escapes and a non-ASCII letter.
    // They must survive a save, an open and a second save, and the second file must equal the
    // first byte for byte.
    Rows rows = {{"~lead", "trail~"}, {"~", "~~"}, {"a~b", "x~y"}, {"esc\\n\\t\\001%s", "\xC3\xA4\\v"}, {"last", ""}};
    std::string path = dir.File("de.tr");
    SetRows(rows);
    backend().Choose(path);
    ASSERT_TRUE(w().SaveLanguageFile());
    std::string saved = ReadBytes(path);

    Open(path);
    EXPECT_EQ(GridRows(), rows);
    backend().Choose(path);
    ASSERT_TRUE(w().SaveLanguageFile());
    EXPECT_EQ(ReadBytes(path), saved);
}

// A typed name where nothing exists is asked about; going on gives an empty
// grid named after it, No returns to the selector.
TEST_F(FileCommandsTest, OpenMissingFileGivesAnEmptyGrid) {
    for (int create = 0; create < 2; create++) {
        SetRows({{"a", "b"}});
        // currentFile is cleared so the check below shows it taken from the typed path. Opening
        // names the header after the missing file, while creating leaves it as "Translation ".
        w().currentFile = "";
        std::string path = dir.File("missing.tr");
        size_t before = MessageCount();
        backend().Choose(path);
        backend().Answer(1);
        create ? w().CreateLanguageFile() : w().OpenLanguageFile();
        EXPECT_EQ(grid().GetCount(), 0);
        EXPECT_EQ(grid().GetColumnName(1), create ? "Translation " : "Translation missing.tr");
        EXPECT_TRUE(grid().IsEnabled());
        EXPECT_FALSE(grid().IsModified());
        EXPECT_TRUE(w().fileLoaded);
        EXPECT_EQ(w().currentFile, path);
        ASSERT_EQ(MessageCount(), before + 1);
        EXPECT_EQ(LastMessage(), "The file missing.tr does not exist.\nDo you want to continue?");
    }
}

TEST_F(FileCommandsTest, NoToTheMissingFileReturnsToTheSelector) {
    // No to the missing-file question returns to the selector. Cancelling it keeps the loaded
    // file, its three rows and its header.
    std::string opened = OpenText("de.tr", ExampleFile);
    backend().Choose(dir.File("missing.tr"));
    backend().Answer(0);
    backend().ChooseCancel();
    w().OpenLanguageFile();
    EXPECT_EQ(grid().GetCount(), 3);
    EXPECT_EQ(w().currentFile, opened);
    EXPECT_EQ(grid().GetColumnName(1), "Translation de.tr");

    // This time the returned selector is answered with the existing de.tr through Create, which
    // loads its three rows and leaves no answer unused.
    backend().Choose(dir.File("missing.tr"));
    backend().Answer(0);
    backend().Choose(opened);
    w().CreateLanguageFile();
    EXPECT_EQ(grid().GetCount(), 3);
    EXPECT_EQ(backend().Unanswered(), 0);
}

TEST_F(FileCommandsTest, OpenUnreadableFileChangesNothing) {
    ASSERT_EQ(mkdir(dir.File("folder.tr").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(dir.File("fifo.tr").c_str(), 0644), 0);
    dir.WriteSparse("huge.tr", 64LL << 30);            // larger than memory
    dir.WriteSparse("just-over.tr", (1LL << 30) + 1);  // one byte over what is read whole
    // Each unreadable name fails with "Unable to read <path>: <reason>" in an exclamation box, for
    // open and create alike. The edited grid, its mark, its header and the current file stay as
    // they were. A file one byte over 1 GiB already gets the same "Too large" reason.
    std::vector<std::pair<std::string, std::string>> files = {
        {"folder.tr", "Is a directory"},
        {"fifo.tr", "Not a regular file"},
        {"huge.tr", "Too large to read into memory"},
        {"just-over.tr", "Too large to read into memory"},
    };
    if (geteuid() != 0) {  // root reads a file whatever its mode
        chmod(dir.Write("noaccess.tr", ExampleFile).c_str(), 0);
        files.push_back({"noaccess.tr", "Permission denied"});
    }
    std::string opened = OpenText("de.tr", ExampleFile);
    grid().Set(0, 1, "edited");
    grid().SetModify();
    for (const auto& [name, reason] : files) {
        for (int create = 0; create < 2; create++) {
            std::string path = dir.File(name);
            backend().Answer(0);  // do not save first
            backend().Choose(path);
            create ? w().CreateLanguageFile() : w().OpenLanguageFile();
            EXPECT_EQ(LastMessage(), "Unable to read " + path + ": " + reason);
            EXPECT_TRUE(grid().IsModified()) << name;
            EXPECT_EQ(backend().messages.back().kind, ui::MessageKind::Exclamation);
            EXPECT_EQ(grid().Get(0, 1), "edited") << name;
            EXPECT_EQ(grid().GetCount(), 3) << name;
            EXPECT_EQ(grid().GetColumnName(1), "Translation de.tr") << name;
            EXPECT_EQ(w().currentFile, opened) << name;
        }
    }
}

TEST_F(FileCommandsTest, OpenCancelledChangesNothing) {
    SetRows({{"a", "b"}});
    grid().SetModify();
    backend().Answer(0);
    backend().ChooseCancel();
    w().OpenLanguageFile();
    EXPECT_EQ(GridRows(), (Rows{{"a", "b"}}));
    EXPECT_TRUE(grid().IsModified());
    EXPECT_FALSE(w().fileLoaded);
    EXPECT_EQ(w().currentFile, "");
}

TEST_F(FileCommandsTest, OpenSurvivesBadInput) {
    std::string random;
    // A fixed linear congruential sequence with seed 7 supplies the top byte of each state, so the
    // same 20000 bytes appear on every run.
    uint32_t state = 7;
    for (int i = 0; i < 20000; i++) {
        state = state * 1664525u + 1013904223u;
        random += (char)(state >> 24);
    }
    // The explicit lengths 29 and 20 keep the embedded NUL bytes in those strings.
    struct Case {
        const char* what;
        std::string bytes;
        int rows;  // -1: any number
    } cases[] = {
        {"binary", random, -1},
        {"invalid UTF-8", "\"\xFF\xFE\xC3\",\n\t\"\x80\xBF\";\n", 1},
        {"NUL bytes", std::string("\"a\",\"b\";\n\"c\0d\",\"e\";\n\"f\",\"g\";\n", 29), 2},
        {"UTF-16", std::string("\xFF\xFE\"\0a\0\"\0,\0\"\0b\0\"\0;\0\n\0", 20), 0},
        {"unterminated quotes", "\"a,\n\t\"b;\n\"c\n\"d\", \"e\n", -1},
        {"only quotes", std::string(5000, '"'), -1},
        {"only line feeds", std::string(5000, '\n'), 0},
    };
    // Every case must load without a message, leave the grid unmarked and save again without
    // error. The row count is checked only where it is known.
    for (const Case& c : cases) {
        std::string path = OpenText("bad.tr", c.bytes);
        EXPECT_TRUE(w().fileLoaded) << c.what;
        EXPECT_FALSE(grid().IsModified()) << c.what;
        if (c.rows >= 0) {
            EXPECT_EQ(grid().GetCount(), c.rows) << c.what;
        }
        backend().Choose(dir.File("resaved.tr"));
        EXPECT_TRUE(w().SaveLanguageFile()) << c.what;
        EXPECT_TRUE(backend().messages.empty()) << c.what;
    }
}

// Each chunk is 4096 bytes from another seed, with NUL bytes turned into quotes, followed by one
// well-formed row. Written 25600 times, the file is about 105 million bytes, and the test expects
// at least one row per copy.
TEST_F(FileCommandsTest, OpenHundredMegabytesOfGarbage) {
    std::string chunk;
    uint32_t state = 11;
    for (int i = 0; i < 4096; i++) {
        state = state * 1664525u + 1013904223u;
        char c = (char)(state >> 24);
        chunk += c ? c : '"';
    }
    chunk += "\n\n\"master\",\"translation\";\n\n";
    std::string path = dir.File("huge.tr");
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        for (int i = 0; i < 100 * 256; i++)
            fwrite(chunk.data(), 1, chunk.size(), f);
        fclose(f);
    }
    Open(path);
    EXPECT_TRUE(w().fileLoaded);
    EXPECT_GE(grid().GetCount(), 100 * 256);
    EXPECT_TRUE(backend().messages.empty());
}

// [SECTION] Creating

TEST_F(FileCommandsTest, CreateTakesTheMasterTextsOnly) {
    // Create reads only the masters, leaving every translation empty and the header as
    // "Translation ", yet the chosen path becomes the current file and the file counts as loaded.
    std::string path = FixturePath("mixed-layout.tr");
    backend().Choose(path);
    w().CreateLanguageFile();
    Rows expected;
    for (const auto& row : MixedLayoutRows)
        expected.emplace_back(row.first, "");
    EXPECT_EQ(GridRows(), expected);
    EXPECT_EQ(grid().GetColumnName(1), "Translation ");
    EXPECT_FALSE(grid().IsModified());
    EXPECT_TRUE(grid().IsEnabled());
    EXPECT_TRUE(w().fileLoaded);
    EXPECT_EQ(w().currentFile, path);

    // The next save selector starts in that file's folder and proposes its name; cancelling it
    // writes nothing.
    backend().ChooseCancel();
    w().SaveLanguageFile();
    EXPECT_EQ(backend().fileSelections.back().activeDir, base::UnixPath(base::GetFileDirectory(path)));
    EXPECT_EQ(backend().fileSelections.back().presetName, "mixed-layout.tr");
}
