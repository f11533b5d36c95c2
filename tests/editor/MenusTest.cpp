/*
 * Checks the menus of the main window and the two actions reached from them, closing and help.
 * Describe flattens a built bar into one comparable string. MenusTest rebuilds the window from an
 * executable name, builds each sub-menu afresh from the current flags, and runs Options items as
 * the open menu would. ClosingTest puts unsaved content in the grid and checks each answer to the
 * save question. HelpTest puts a recording xdg-open script first on PATH and works in its own
 * folder, so the tests see which arguments reach the viewer and whether anything else ran.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/Path.h"
#include "base/Translate.h"
#include "tests/editor/EditorFixture.h"
#include "ui/Bar.h"

namespace {

// A menu as one line: "---" for a separator, "[x]"/"[ ]" before check items,
// "<key>" after items with a key, ">" after sub-menus.
std::string Describe(const ui::Bar& bar) {
    std::string out;
    for (const ui::MenuEntry& e : bar.GetEntries()) {
        if (!out.empty())
            out += "|";
        if (e.type == ui::MenuEntry::Separator) {
            out += "---";
            continue;
        }
        if (e.isCheck)
            out += e.checked ? "[x]" : "[ ]";
        out += e.text;
        // Only Ctrl+F is named; any other key shows as <key>, so a test can tell that one shortcut
        // apart.
        if (e.key == ui::K_CTRL_F)
            out += "<Ctrl+F>";
        else if (e.key)
            out += "<key>";
        if (e.type == ui::MenuEntry::Sub)
            out += ">";
    }
    return out;
}

class MenusTest : public EditorTest {
protected:
    // Replacing the window sets the flags and the grid's row commands from this name, as at start.
    void Rebuild(const std::string& exeName) { window = std::make_unique<lexquill>(exeName); }
    std::string File() {
        return Describe(ui::Bar::Build([this](ui::Bar& b) { w().FileMenu(b); }));
    }
    std::string Edit() {
        return Describe(ui::Bar::Build([this](ui::Bar& b) { w().EditMenu(b); }));
    }
    std::string Options() {
        return Describe(ui::Bar::Build([this](ui::Bar& b) { w().OptionsMenu(b); }));
    }
    // Returns the first entry whose text matches exactly, or nullptr. The pointer lives only as
    // long as the bar.
    const ui::MenuEntry* FindEntry(const ui::Bar& bar, const std::string& text) {
        for (const ui::MenuEntry& e : bar.GetEntries())
            if (e.text == text)
                return &e;
        return nullptr;
    }
    // Runs the Options item with this text, as choosing it in the opened menu does.
    void ChooseOption(const std::string& text) {
        // Menus are built from the current flags each time, so a fresh bar is built before each
        // choice.
        ui::Bar bar = ui::Bar::Build([this](ui::Bar& b) { w().OptionsMenu(b); });
        const ui::MenuEntry* e = FindEntry(bar, text);
        ASSERT_NE(e, nullptr) << text;
        e->action();
    }
};

TEST_F(MenusTest, BarHoldsThreeSubMenusAndHelp) { EXPECT_EQ(Describe(w().menu.GetBar()), "File>|Edit>|Options>|Help"); }

TEST_F(MenusTest, SubMenusFollowTheFeatureSetAndFlags) {
    const std::string kCreateOpenSave = "Create new language file|Open language file (.tr)|Save language file (.tr)";
    struct Case {
        const char* exeName;
        bool fileLoaded;
        std::string file, edit, options;
    };
    // Find and Replace needs a loaded file, while Delete Translation, the language-file merge and
    // Allow edit master need the advanced set. The two google items appear only for the
    // machine-translation name and sit above the create, open and save items.
    const Case cases[] = {
        {"plain", false, "---|" + kCreateOpenSave + "|---|Quit", "", "[ ]Advanced|[x]One click edit|[ ]Auto select"},
        {"plain", true, "---|" + kCreateOpenSave + "|---|Quit", "Find and Replace<Ctrl+F>",
         "[ ]Advanced|[x]One click edit|[ ]Auto select"},
        {"lexquillplus", false, "---|" + kCreateOpenSave + "|---|Merge language file (.tr)|---|Quit",
         "Delete Translation", "[x]Advanced|[x]One click edit|[ ]Auto select|[ ]Allow edit master"},
        {"mylexquillplus", true,
         "Merge txt file of google translation|Save as txt file for google translate|---|" + kCreateOpenSave +
             "|---|Merge language file (.tr)|---|Quit",
         "Find and Replace<Ctrl+F>|Delete Translation",
         "[x]Advanced|[x]One click edit|[ ]Auto select|[ ]Allow edit master"},
    };
    for (const Case& c : cases) {
        Rebuild(c.exeName);
        w().fileLoaded = c.fileLoaded;
        EXPECT_EQ(File(), c.file) << c.exeName;
        EXPECT_EQ(Edit(), c.edit) << c.exeName;
        EXPECT_EQ(Options(), c.options) << c.exeName;
    }
}

TEST_F(MenusTest, EditItemsAreLookedUpButOtherMenuTextsAreNot) {
    base::AddTranslation("Find and Replace", "Suchen und Ersetzen");
    base::AddTranslation("Delete Translation", "Übersetzung löschen");
    base::AddTranslation("Quit", "Beenden");
    base::AddTranslation("Advanced", "Erweitert");
    Rebuild("mylexquillplus");
    w().fileLoaded = true;
    // The menus are built while the translations exist and compared after clearing them; only the
    // Edit items come out translated.
    std::string edit = Edit(), file = File(), options = Options();
    base::ClearTranslations();
    EXPECT_EQ(edit, "Suchen und Ersetzen<Ctrl+F>|Übersetzung löschen");
    EXPECT_NE(file.find("|Quit"), std::string::npos);
    EXPECT_EQ(options.find("Erweitert"), std::string::npos);
}

TEST_F(MenusTest, AdvancedShowsItsItemsNextTimeButKeepsTheGridsRowCommands) {
    ASSERT_FALSE(w().advanced);
    ChooseOption("Advanced");
    EXPECT_TRUE(w().advanced);
    EXPECT_NE(File().find("Merge language file (.tr)"), std::string::npos);
    EXPECT_EQ(Edit(), "Delete Translation");
    EXPECT_EQ(Options(), "[x]Advanced|[x]One click edit|[ ]Auto select|[ ]Allow edit master");
    // The grid's row commands were fixed when this plain window was built and do not follow the
    // flag.
    EXPECT_FALSE(GridMenuHasRowCommands());

    // The reverse holds too: switching advanced off on a window that started with it keeps the row
    // commands.
    Rebuild("mylexquillplus");
    ChooseOption("Advanced");
    EXPECT_FALSE(w().advanced);
    EXPECT_TRUE(GridMenuHasRowCommands());
}

TEST_F(MenusTest, AllowEditMasterSurvivesAdvancedOff) {
    Rebuild("lexquillplus");
    ChooseOption("Allow edit master");
    EXPECT_TRUE(w().allowEditMaster);
    EXPECT_TRUE(w().masterEdit.IsEditable());
    ChooseOption("Advanced");  // off: the item hides, the master column stays editable
    EXPECT_EQ(Options(), "[ ]Advanced|[x]One click edit|[ ]Auto select");
    EXPECT_TRUE(w().masterEdit.IsEditable());
    ChooseOption("Advanced");
    // With advanced back on, the item shows still ticked. Switching it off then makes the master
    // read-only again.
    EXPECT_EQ(Options(), "[x]Advanced|[x]One click edit|[ ]Auto select|[x]Allow edit master");
    ChooseOption("Allow edit master");
    EXPECT_FALSE(w().masterEdit.IsEditable());
}

TEST_F(MenusTest, OneClickEditAndAutoSelectToggle) {
    // With one click edit off, a click opens no editor on another row or on the cursor's row.
    // Turning it back on restores both.
    ChooseOption("One click edit");
    EXPECT_FALSE(w().oneClickEdit);
    EXPECT_FALSE(ClickEdits(1, 0));  // another row
    EXPECT_FALSE(ClickEdits(1, 1));  // the cursor's row
    ChooseOption("Auto select");
    EXPECT_TRUE(w().autoSelect);
    EXPECT_EQ(Options(), "[ ]Advanced|[ ]One click edit|[x]Auto select");
    ChooseOption("One click edit");
    EXPECT_TRUE(ClickEdits(2, 0));
    EXPECT_TRUE(ClickEdits(2, 1));
}

// [SECTION] Closing

class ClosingTest : public MenusTest {
protected:
    // Some content the translator has not saved.
    void Modify() {
        w().grid.Set(0, 0, "Hello");
        w().grid.Set(0, 1, "Hallo");
        w().grid.SetModify();
    }
};

TEST_F(ClosingTest, UnmodifiedGridClosesWithoutAQuestion) {
    EXPECT_TRUE(Closes([this] { w().CloseBox(); }));
    EXPECT_TRUE(Closes([this] { w().Quit(); }));
    EXPECT_TRUE(backend().messages.empty());
}

TEST_F(ClosingTest, AnswersToTheQuestionOnAModifiedGrid) {
    const std::string saved = dir.File("de-DE.UTF-8.tr");
    const std::string noFolder = dir.File("missing/de-DE.UTF-8.tr");
    struct Case {
        const char* what;
        int answer;
        const std::string* choice;  // the save's file selector: nullptr cancels it
        bool closes, written;
    };
    // Answer -1 cancels the question, 0 is No and 1 is Yes. Only a Yes opens the save's file
    // selector, which is answered with a name or cancelled. A save into a folder that does not
    // exist fails, and the window stays.
    const Case cases[] = {
        {"cancel keeps the window", -1, nullptr, false, false},
        {"no closes without saving", 0, nullptr, true, false},
        {"yes saves and closes", 1, &saved, true, true},
        {"yes with the save cancelled keeps the window", 1, nullptr, false, false},
        {"yes with a save that fails keeps the window", 1, &noFolder, false, false},
    };
    for (bool quit : {false, true}) {
        for (const Case& c : cases) {
            Rebuild("plain");
            Modify();
            ::unlink(saved.c_str());
            backend().messages.clear();
            backend().Answer(c.answer);
            if (c.answer == 1)
                c.choice ? backend().Choose(*c.choice) : backend().ChooseCancel();
            // Each case runs for both the close box and Quit, which must behave alike.
            bool closed = Closes([&] { quit ? w().Quit() : w().CloseBox(); });
            std::string what = std::string(quit ? "Quit: " : "close box: ") + c.what;
            EXPECT_EQ(closed, c.closes) << what;
            ASSERT_FALSE(backend().messages.empty()) << what;
            EXPECT_EQ(backend().messages[0].buttons, ui::MessageButtons::YesNoCancel);
            EXPECT_EQ(backend().messages[0].paragraphs.size(), 2u);
            // Whatever the answer, the first message is a yes/no/cancel question of two paragraphs
            // that starts with QUIT!.
            EXPECT_EQ(backend().messages[0].text.rfind("QUIT!", 0), 0u);
            EXPECT_NE(backend().messages[0].text.find("\nFile was modified. Do you want to save it?"),
                      std::string::npos);
            EXPECT_EQ(base::FileExists(saved), c.written) << what;
            if (!c.closes) {
                // Whenever the window stays, the unsaved mark is kept.
                EXPECT_TRUE(w().grid.IsModified()) << what;
            }
        }
    }
}

// [SECTION] Help

class HelpTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // PATH and the working folder are saved so TearDown can put them back. getcwd with a null
        // buffer allocates the string that TearDown frees.
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        oldCwd = getcwd(nullptr, 0);
        // A viewer command that records the arguments it got, one per line.
        fakeBin = dir.File("bin");
        ::mkdir(fakeBin.c_str(), 0755);
        record = dir.File("xdg-open.args");
        // The script appends each argument it gets as one line of the record file, so a path split
        // by the shell would show as several lines.
        std::string script = dir.Write(
            "bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + record + "'\n");
        ::chmod(script.c_str(), 0755);
        // The fake folder goes first, so a lookup of xdg-open finds the script before any
        // installed viewer.
        setenv("PATH", (fakeBin + ":" + oldPath).c_str(), 1);
        // Any command a shell might run from the path would act in this folder.
        workDir = dir.File("work");
        ::mkdir(workDir.c_str(), 0755);
        // Any touch command hidden in the help paths below would create its file here.
        ASSERT_EQ(::chdir(workDir.c_str()), 0);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        if (::chdir(oldCwd) != 0) {
        }
        free(oldCwd);
        MenusTest::TearDown();
    }
    std::string oldPath;
    char* oldCwd = nullptr;
    std::string fakeBin, record, workDir;
};

TEST_F(HelpTest, PathReachesTheViewerWholeAndNothingElseRuns) {
    // The names hold a blank, quotes, $(...), backticks, ;, &, | and $HOME. Each name sits in its
    // own folder and ends in help.pdf.
    const char* names[] = {
        "help.pdf",
        "with blank/help.pdf",
        "q\"uote $(touch dollar) `touch tick`; touch semi/help.pdf",
        "it's $HOME & touch amp | touch pipe/help.pdf",
    };
    for (const char* name : names) {
        std::string path = dir.File(name);
        std::string folder = path.substr(0, path.rfind('/'));
        ::mkdir(folder.c_str(), 0755);
        dir.Write(name, "%PDF-1.4\n");
        w().helpPath = path;
        ::unlink(record.c_str());
        w().ShowHelp();
        // The record holds exactly the path and one newline: a single argument, neither expanded
        // nor split.
        EXPECT_EQ(ReadBytes(record), path + "\n") << name;
    }
    // None of the touch commands planted in the names ran in the working folder.
    for (const char* planted : {"dollar", "tick", "semi", "amp", "pipe"})
        EXPECT_FALSE(base::FileExists(workDir + "/" + planted)) << planted;
}

TEST_F(HelpTest, MissingHelpDocumentDoesNothing) {
    // Neither an absent file nor a folder reaches the viewer, and neither raises a message.
    for (std::string path : {dir.File("help.pdf"), dir.Path()}) {  // nothing there, and a folder
        w().helpPath = path;
        w().ShowHelp();
    }
    EXPECT_FALSE(base::FileExists(record));
    EXPECT_TRUE(backend().messages.empty());
}

TEST_F(HelpTest, MissingViewerGoesUnnoticed) {
    // With PATH pointing at a folder that does not exist, no viewer is found and no message
    // reports it.
    setenv("PATH", dir.File("nowhere").c_str(), 1);
    w().helpPath = dir.Write("help.pdf", "%PDF-1.4\n");
    w().ShowHelp();
    EXPECT_TRUE(backend().messages.empty());
}

TEST_F(HelpTest, HelpItemOnTheBarRunsIt) {
    w().helpPath = dir.Write("help.pdf", "%PDF-1.4\n");
    // The Help entry on the bar itself, not a sub-menu item, runs the same viewer call.
    const ui::MenuEntry* help = FindEntry(w().menu.GetBar(), "Help");
    ASSERT_NE(help, nullptr);
    help->action();
    EXPECT_EQ(ReadBytes(record), w().helpPath + "\n");
}

}  // namespace
