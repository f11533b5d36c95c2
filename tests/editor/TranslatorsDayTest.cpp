// A translator's day on the headless backend: open, filter, find and replace,
// merge a second file, the round trip through the machine-translation list,
// save under a new name. tests/gui/translators_day.sh drives the real programs
// through the same steps and expects the same bytes (tests/files/day/).
#include <string>
#include <vector>

#include "lexquill/FindReplaceKeys.h"
#include "tests/editor/EditorFixture.h"

namespace {

using findreplace::kAnyKey;
using findreplace::kReplaceKey;

class TranslatorsDayTest : public EditorTest {
protected:
    void SetUp() override {
        // Built as the program with every menu item: Merge and the machine list.
        window = std::make_unique<lexquill>("mylexquillplus");
        lexquill::SetWritePause(0);
    }
    // Copies a fixture of tests/files/day into the working folder.
    std::string Place(const std::string& name) { return dir.Write(name, ReadBytes(FixturePath("day/" + name))); }
    std::vector<int> VisibleRows() {
        std::vector<int> rows;
        for (int r = 0; r < w().grid.GetCount(); r++)
            if (!w().grid.IsHiddenRow(r))
                rows.push_back(r);
        return rows;
    }
    // Edit > Find and Replace with the dialog's defaults (Contains, REPLACE),
    // one press of Find/Replace answered Yes, then Close.
    void FindAndReplace(const std::string& search, const std::string& replace) {
        FindReplaceDialog& d = w().findReplaceDlg;
        backend().Answer(1);
        backend().OnModal([&](ui::TopWindow&) {
            EXPECT_EQ(d.searchMethodList.GetData(), kAnyKey);
            EXPECT_EQ(d.replaceMethodList.GetData(), kReplaceKey);
            d.searchField.PeerEdited(search, (int)search.size(), (int)search.size());
            d.replaceField.PeerEdited(replace, (int)replace.size(), (int)replace.size());
            d.findReplaceButton.Release();
            d.closeButton.Release();
        });
        w().OpenFindReplace();
    }
};

}  // namespace

TEST_F(TranslatorsDayTest, SavedFileHoldsTheDaysWork) {
    ASSERT_TRUE(w().advanced);
    ASSERT_TRUE(w().machineTranslation);
    Open(Place("day.tr"));
    ASSERT_EQ(w().grid.GetCount(), 7);

    // The filter keeps the rows holding "window" in either column; closing shows all again.
    w().OpenFilter();
    w().filterField.SetData("window");
    w().RunFilter();
    EXPECT_EQ(VisibleRows(), (std::vector<int>{1, 2, 6}));
    w().CloseFilter();
    EXPECT_EQ(VisibleRows().size(), 7u);

    FindAndReplace("fenster", "Dialog");
    ASSERT_EQ(backend().messages.size(), 1u);
    EXPECT_EQ(backend().messages[0].text, " Replaced 2 occurrences of 'fenster' with 'Dialog' \nAccept Changes?\n");

    backend().Answer(1);  // "A merge cannot be undone. Do you want to continue?"
    backend().Choose(Place("merge.tr"));
    w().MergeLanguageFile();
    EXPECT_EQ(backend().messages.back().text, "A merge cannot be undone. Do you want to continue?");
    EXPECT_EQ(w().grid.GetCount(), 9);

    backend().Choose(dir.File("list.txt"));
    w().ExportMachineList();
    EXPECT_EQ(ReadBytes(dir.File("list.txt")), ReadBytes(FixturePath("day/list.txt")));

    size_t messagesBefore = backend().messages.size();
    Place("translated.txt");
    backend().Choose("translated.txt");
    w().MergeMachineList();
    EXPECT_EQ(backend().messages.size(), messagesBefore);  // the line count fits: no message
    // The shared selector starts where the list was saved.
    EXPECT_EQ(backend().fileSelections.back().activeDir, dir.Path());

    backend().Choose(dir.File("DE-DE.UTF-8.tr"));
    w().SaveLanguageFile();
    EXPECT_EQ(ReadBytes(dir.File("DE-DE.UTF-8.tr")), ReadBytes(FixturePath("day/expected.tr")));
    EXPECT_EQ(backend().Unanswered(), 0);
    EXPECT_FALSE(w().grid.IsModified());
}
