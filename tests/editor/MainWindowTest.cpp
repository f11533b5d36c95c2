/*
 * Checks the main window built from an executable name: which feature flags each name unlocks, and
 * the size, title, grid columns and flags a fresh window starts with. It also checks where the
 * help document is looked for and how placement reacts to the work area. The grid is painted to
 * check that master cells are coloured by their content. The last tests check that looked-up
 * interface texts are registered for export and that only some visible texts go through
 * translation.
 */
#include <algorithm>

#include "base/Translate.h"
#include "tests/TestCanvas.h"
#include "tests/editor/EditorFixture.h"

namespace {

// Only the lowercase names mylexquillplus and lexquillplus, bare or with a lowercase .exe, unlock
// anything. Any change of case, extra character, folder prefix or other extension unlocks nothing,
// and the my- name adds machine translation to the advanced set.
TEST(FeaturesForExeName, OnlyTheExactNamesUnlockFeatures) {
    struct Case {
        const char* name;
        bool advanced, machineTranslation;
    };
    const Case cases[] = {
        {"mylexquillplus", true, true},
        {"mylexquillplus.exe", true, true},
        {"lexquillplus", true, false},
        {"lexquillplus.exe", true, false},
        {"MyLexquillPlus", false, false},
        {"mylexquillplus.EXE", false, false},
        {"LEXQUILLPLUS", false, false},
        {"mylexquillplus.sh", false, false},
        {"mylexquillplus ", false, false},
        {"lexquillplus.exe.exe", false, false},
        {"/usr/bin/mylexquillplus", false, false},
        {"editor_tests", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        FeatureSet f = FeaturesForExeName(c.name);
        EXPECT_EQ(f.advanced, c.advanced) << '"' << c.name << '"';
        EXPECT_EQ(f.machineTranslation, c.machineTranslation) << '"' << c.name << '"';
    }
}

using MainWindowTest = EditorTest;

TEST_F(MainWindowTest, StartsWithThirtyEmptyDisabledRowsAndTheLayout) {
    EXPECT_EQ(w().GetTitle(), "Language Translation Editor 2.1.4");
    EXPECT_EQ(w().version, "2.1.4");
    EXPECT_EQ(w().GetMinSize(), (ui::Size{776, 436}));
    EXPECT_TRUE(w().IsSizeable());
    EXPECT_EQ(w().GetRect(), (ui::Rect{200, 40, 1520, 850}));
    EXPECT_EQ(w().GetIcon().cx, 64);
    EXPECT_EQ(w().GetLargeIcon().cx, 128);

    ui::GridCtrl& grid = w().grid;
    ASSERT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetColumnName(0), "English");
    EXPECT_EQ(grid.GetColumnName(1), "Translation");
    // Each column is half the 1520-wide window less 5: 760 - 5 = 755.
    EXPECT_EQ(grid.GetCellRect(0, 0).cx, 755);
    EXPECT_EQ(grid.GetCellRect(0, 1).cx, 755);
    EXPECT_EQ(grid.GetCount(), 30);
    // All thirty rows start with empty master and translation cells, and the grid starts disabled.
    for (int r = 0; r < grid.GetCount(); r++)
        EXPECT_TRUE(grid.Get(r, 0).empty() && grid.Get(r, 1).empty()) << r;
    EXPECT_FALSE(grid.IsEnabled());
    EXPECT_FALSE(grid.IsModified());

    EXPECT_EQ(w().statusbar.GetText(), StatusHintText);
    EXPECT_TRUE(w().filterOpenButton.IsShown());
    EXPECT_FALSE(w().filterField.IsShown());
    EXPECT_FALSE(w().filterRunButton.IsShown());
    EXPECT_FALSE(w().filterCloseButton.IsShown());

    EXPECT_FALSE(w().fileLoaded);
    EXPECT_FALSE(w().allowEditMaster);
    EXPECT_FALSE(w().autoSelect);
    // One click edit is the only option that starts switched on. The master editor starts
    // read-only.
    EXPECT_TRUE(w().oneClickEdit);
    EXPECT_FALSE(w().masterEdit.IsEditable());
    EXPECT_TRUE(w().translationEdit.IsEditable());
    EXPECT_TRUE(w().lastFile.empty());
    EXPECT_TRUE(w().currentFile.empty());
    EXPECT_TRUE(w().translationBackup.empty());

    // A click opens the editor, on another row and on the cursor's row.
    EXPECT_TRUE(ClickEdits(0, 1));
    EXPECT_TRUE(ClickEdits(0, 0));
}

TEST_F(MainWindowTest, HelpPathIsBesideTheExecutableWithOneSlash) {
    const std::string& path = w().helpPath;
    ASSERT_GT(path.size(), 9u);
    EXPECT_EQ(path.substr(path.size() - 9), "/help.pdf");
    EXPECT_EQ(path.find("//"), std::string::npos) << path;
    EXPECT_EQ(path.front(), '/');
}

TEST_F(MainWindowTest, PlacementIgnoresTheWorkAreasOrigin) {
    // The work area's origin of 60,30 does not move the window, which stays at 200,40. With this
    // 1800 by 1000 area the window is 1400 wide, so each column is 1400 / 2 - 5 = 695.
    backend().workArea = {60, 30, 1800, 1000};
    lexquill window;
    EXPECT_EQ(window.GetRect(), (ui::Rect{200, 40, 1400, 800}));
    EXPECT_EQ(window.grid.GetCellRect(0, 0).cx, 1400 / 2 - 5);
}

TEST_F(MainWindowTest, ExecutableNameSetsFlagsAndTheGridsRowCommands) {
    struct Case {
        const char* name;
        bool advanced, machineTranslation;
    };
    for (const Case& c :
         {Case{"mylexquillplus", true, true}, Case{"lexquillplus.exe", true, false}, Case{"lexquill", false, false}}) {
        // Replacing the fixture's window builds a new one from this name. Whether the grid menu
        // offers row commands follows the advanced flag set at construction.
        window = std::make_unique<lexquill>(c.name);
        EXPECT_EQ(w().advanced, c.advanced) << c.name;
        EXPECT_EQ(w().machineTranslation, c.machineTranslation) << c.name;
        EXPECT_EQ(GridMenuHasRowCommands(), c.advanced) << c.name;
    }
}

TEST_F(MainWindowTest, ClosingRightAfterStartAsksNothing) {
    // The modal hook presses the close box as soon as the window runs. With nothing loaded, no
    // message is asked.
    backend().OnModal([](ui::TopWindow& window) { window.CloseBox(); });
    EXPECT_EQ(w().Run(), 9999);
    EXPECT_TRUE(backend().messages.empty());
}

TEST_F(MainWindowTest, MasterColumnIsColouredByContentEvenUnderTheCursor) {
    Open(FixturePath("markers.tr"));
    ui::GridCtrl& grid = w().grid;
    ASSERT_EQ(grid.GetCount(), 7);
    const ui::Color plain = ui::GridCtrl::PlainBackground;
    const ui::Color expected[] = {plain,           {250, 250, 36}, {182, 255, 163}, {182, 255, 162}, {220, 240, 240},
                                  {253, 201, 244}, plain};
    // The view is made large enough for all seven rows. Rows 0 and 6 stay plain, and the others
    // keep their content colour even when the cursor sits on row 1 or row 5.
    grid.SetViewSize({1510, 800});
    for (int cursorRow : {1, 5}) {
        grid.SetCursor(cursorRow, 0);
        TestCanvas canvas;
        grid.Paint(canvas);
        for (int r = 0; r < grid.GetCount(); r++) {
            EXPECT_EQ(canvas.LastFill(grid.GetCellRect(r, 0)), expected[r]) << "row " << r << ", cursor " << cursorRow;
            EXPECT_EQ(canvas.LastFill(grid.GetCellRect(r, 1)), plain) << "the translation column is never coloured";
        }
    }
}

// Each text looked up while the window runs must appear, spelled exactly as looked up, in the list
// base::InterfaceTexts returns.
TEST_F(MainWindowTest, EveryLookedUpTextIsRegisteredForExport) {
    const std::vector<std::string>& texts = base::InterfaceTexts();
    for (const char* text :
         {StatusHintText, "Find and Replace", "Delete Translation", "Open search filter", "Close search filter",
          "Search for criteria and filter results", "Warning! This action cannot be undone.", "Exact match", "PREPEND",
          "and prepend with", "Search from begining of cell for this", "Replaced", "occurrences of", "Accept Changes",
          "Did not find", "Appended", "Prepended", "Working..."})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

TEST_F(MainWindowTest, StatusHintIsTranslatedButTitleAndHeadersAreNot) {
    // The translations exist only while the window is built and are cleared straight after, so
    // later tests see none. The status bar keeps the translated hint, while the title and column
    // header stay English.
    base::AddTranslation(StatusHintText, "Strg+E kopiert");
    base::AddTranslation("English", "Englisch");
    base::AddTranslation("Language Translation Editor ", "Editor ");
    lexquill window;
    base::ClearTranslations();
    EXPECT_EQ(window.statusbar.GetText(), "Strg+E kopiert");
    EXPECT_EQ(window.GetTitle(), "Language Translation Editor 2.1.4");
    EXPECT_EQ(window.grid.GetColumnName(0), "English");
}

}  // namespace
