// The find-and-replace dialog, driven through the headless backend's modal scripts.
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/Translate.h"
#include "lexquill/FindReplaceKeys.h"
#include "tests/editor/EditorFixture.h"

namespace {

using namespace findreplace;

class FindReplaceDialogTest : public EditorTest {
protected:
    // The same dialog member is reused for every opening.
    FindReplaceDialog& d() { return w().findReplaceDlg; }
    // Gives every row the master text "master" and sets fileLoaded, without which OpenFindReplace
    // shows nothing.
    void Load(const std::vector<std::string>& translations) {
        w().grid.Clear();
        for (int r = 0; r < (int)translations.size(); r++) {
            w().grid.Set(r, 0, "master");
            w().grid.Set(r, 1, translations[r]);
        }
        w().grid.ClearModify();
        w().fileLoaded = true;
    }
    // Opens the dialog and runs script inside its loop; the script need not close it.
    void WithDialog(std::function<void()> script) {
        bool ran = false;
        backend().OnModal([&](ui::TopWindow& window) {
            EXPECT_EQ(&window, &d());
            ran = true;
            script();
            // If the script left the loop running, releasing the close button ends it so
            // OpenFindReplace returns.
            if (d().InLoop() && !d().IsLoopBroken())
                d().closeButton.Release();
        });
        w().OpenFindReplace();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(d().IsOpen());
    }
    // Selects by key through PeerChose, as a user pick would, so the list's change handlers run;
    // an unknown key fails the test.
    void Choose(ui::DropList& list, const std::string& key) {
        for (int i = 0; i < list.GetCount(); i++) {
            if (list.GetKey(i) == key) {
                list.PeerChose(i);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << key;
    }
    void Type(ui::EditField& field, const std::string& text) {
        // Replaces the field's text with the cursor and selection at its end, as after typing.
        field.PeerEdited(text, (int)text.size(), (int)text.size());
    }
    void ExpectFreshDialog() {
        EXPECT_EQ(d().GetTitle(), "Find and Replace");
        EXPECT_EQ(d().warningLabel.GetText(), "Warning! This action cannot be undone.");
        EXPECT_EQ(d().searchMethodLabel.GetText(), "Search Method");
        EXPECT_EQ(d().replaceMethodLabel.GetText(), "Replace Method");
        EXPECT_EQ(d().searchMethodList.GetData(), kAnyKey);
        EXPECT_EQ(d().replaceMethodList.GetData(), kReplaceKey);
        EXPECT_EQ(d().searchLabel.GetText(), "Search anywhere in cell for this");
        EXPECT_EQ(d().replaceLabel.GetText(), "and replace matching text with this");
        EXPECT_EQ(d().searchField.GetText(), "");
        EXPECT_EQ(d().replaceField.GetText(), "");
        EXPECT_EQ(d().closeButton.GetLabel(), "Close");
        EXPECT_EQ(d().findReplaceButton.GetLabel(), "Find/Replace");
    }
};

}  // namespace

// A dialog that was never opened shows constructor texts such as "Match" and "Change" and has
// empty lists. The opened dialog's texts differ, as ExpectFreshDialog shows.
TEST_F(FindReplaceDialogTest, Layout) {
    FindReplaceDialog dialog;
    EXPECT_TRUE(dialog.IsSizeable());
    EXPECT_EQ(dialog.GetTitle(), "");
    EXPECT_EQ(dialog.GetMinSize(), (ui::Size{380, 240}));
    EXPECT_EQ(dialog.GetRect(), (ui::Rect{0, 0, 380, 240}));
    EXPECT_EQ(dialog.warningLabel.GetText(), "");
    EXPECT_EQ(dialog.searchMethodLabel.GetText(), "Match");
    EXPECT_EQ(dialog.replaceMethodLabel.GetText(), "Change");
    EXPECT_EQ(dialog.searchLabel.GetText(), "Search for");
    EXPECT_EQ(dialog.replaceLabel.GetText(), "Replace with");
    EXPECT_EQ(dialog.searchMethodList.GetCount(), 0);

    struct Placement {
        ui::Ctrl* ctrl;
        ui::Rect rect;
    };
    const Placement placements[] = {
        {&dialog.warningLabel, {5, 5, 370, 30}},          {&dialog.searchMethodLabel, {5, 39, 185, 26}},
        {&dialog.replaceMethodLabel, {195, 39, 180, 26}}, {&dialog.searchMethodList, {5, 59, 185, 26}},
        {&dialog.replaceMethodList, {195, 59, 180, 26}},  {&dialog.searchLabel, {5, 89, 370, 26}},
        {&dialog.searchField, {5, 109, 360, 26}},         {&dialog.replaceLabel, {5, 135, 370, 26}},
        {&dialog.replaceField, {5, 155, 360, 26}},        {&dialog.closeButton, {86, 210, 120, 26}},
        {&dialog.findReplaceButton, {216, 210, 160, 26}},
    };
    // The children's order is checked against this table, so it is also the tab order.
    ASSERT_EQ(dialog.GetChildren().size(), std::size(placements));
    for (size_t i = 0; i < std::size(placements); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dialog.GetChildren()[i], placements[i].ctrl) << "Tab order";
        EXPECT_EQ(placements[i].ctrl->GetRect(), placements[i].rect);
    }

    // Widening moves the buttons and widens labels and fields; the lists stay.
    dialog.SetRect(0, 0, 500, 300);
    // Widening by 120 and heightening by 60 moves the button from 216 to 336 and from 210 to 270.
    // The field grows from 360 to 480.
    EXPECT_EQ(dialog.findReplaceButton.GetRect(), (ui::Rect{336, 270, 160, 26}));
    EXPECT_EQ(dialog.searchField.GetRect(), (ui::Rect{5, 109, 480, 26}));
    EXPECT_EQ(dialog.replaceMethodList.GetRect(), (ui::Rect{195, 59, 180, 26}));
}

TEST_F(FindReplaceDialogTest, NothingWithoutAFile) {
    bool opened = false;
    backend().OnModal([&](ui::TopWindow& window) {
        opened = true;
        window.Break();
    });
    w().OpenFindReplace();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(d().IsOpen());
    EXPECT_EQ(d().searchMethodList.GetCount(), 0);
    EXPECT_TRUE(backend().messages.empty());
}

TEST_F(FindReplaceDialogTest, EveryOpeningStartsFresh) {
    Load({"foo"});
    WithDialog([&] {
        ExpectFreshDialog();
        EXPECT_EQ(d().searchMethodList.GetCount(), 4);
        EXPECT_EQ(d().replaceMethodList.GetCount(), 3);
        const char* const shown[] = {"Exact match", "Contains", "Begins with", "Regex"};
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(d().searchMethodList.GetValue(i), shown[i]);
        // The third replace entry is shown in capitals, unlike the search entries.
        EXPECT_EQ(d().replaceMethodList.GetValue(2), "PREPEND");
        Choose(d().searchMethodList, kExactKey);
        Choose(d().replaceMethodList, kAppendKey);
        Type(d().searchField, "old");
        Type(d().replaceField, "new");
    });
    // The choices and texts from the first opening do not carry over.
    WithDialog([&] { ExpectFreshDialog(); });
}

TEST_F(FindReplaceDialogTest, DescriptionLines) {
    struct Case {
        std::string search, replace, searchLabel, replaceLabel;
    };
    const Case cases[] = {
        {kExactKey, kReplaceKey, "Search for cell content that matches this",
         "and replace ALL cell contents with this"},
        {kExactKey, kAppendKey, "Search for cell content that matches this", "and append cell contents with this"},
        {kExactKey, kPrependKey, "Search for cell content that matches this", "and prepend with"},
        {kAnyKey, kReplaceKey, "Search anywhere in cell for this", "and replace matching text with this"},
        {kAnyKey, kAppendKey, "Search anywhere in cell for this", "and append matching text with this"},
        {kAnyKey, kPrependKey, "Search anywhere in cell for this", "and prepend matching text with this"},
        {kLeftKey, kReplaceKey, "Search from begining of cell for this", "and replace ALL cell contents with this"},
        {kLeftKey, kAppendKey, "Search from begining of cell for this", "and append cell contents with this"},
        {kLeftKey, kPrependKey, "Search from begining of cell for this", "and prepend with"},
        {kRegexKey, kReplaceKey, "Search anywhere in cell for this regex pattern", "and replace first match with this"},
    };
    Load({"foo"});
    WithDialog([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.search + "/" + c.replace);
            // Both orders of choosing give the same lines.
            Choose(d().replaceMethodList, kReplaceKey);
            // The search line follows the search method alone. The replace line also depends on
            // it: Exact and Begins with turn Replace into "ALL cell contents" and shorten Prepend,
            // while Contains speaks of "matching text".
            Choose(d().searchMethodList, c.search);
            Choose(d().replaceMethodList, c.replace);
            EXPECT_EQ(d().searchLabel.GetText(), c.searchLabel);
            EXPECT_EQ(d().replaceLabel.GetText(), c.replaceLabel);
            Choose(d().searchMethodList, kAnyKey);
            Choose(d().replaceMethodList, c.replace);
            Choose(d().searchMethodList, c.search);
            EXPECT_EQ(d().searchLabel.GetText(), c.searchLabel);
            EXPECT_EQ(d().replaceLabel.GetText(), c.replaceLabel);
            // Typing changes nothing.
            Type(d().searchField, "x");
            // Typing into a field never touches the description lines.
            EXPECT_EQ(d().replaceLabel.GetText(), c.replaceLabel);
        }
    });
}

TEST_F(FindReplaceDialogTest, RegexPinsReplace) {
    Load({"foo"});
    WithDialog([&] {
        Choose(d().replaceMethodList, kPrependKey);
        // Choosing Regex switches the replace method back to Replace even though Prepend was
        // chosen first.
        Choose(d().searchMethodList, kRegexKey);
        EXPECT_EQ(d().replaceMethodList.GetData(), kReplaceKey);
        EXPECT_EQ(d().replaceLabel.GetText(), "and replace first match with this");
        for (const char* key : {kAppendKey, kPrependKey}) {
            Choose(d().replaceMethodList, key);
            EXPECT_EQ(d().replaceMethodList.GetData(), kReplaceKey);
            EXPECT_EQ(d().replaceLabel.GetText(), "and replace first match with this");
        }
        // Leaving Regex keeps Replace, and the lines follow Begins with.
        Choose(d().searchMethodList, kLeftKey);
        EXPECT_EQ(d().replaceMethodList.GetData(), kReplaceKey);
        EXPECT_EQ(d().searchLabel.GetText(), "Search from begining of cell for this");
        EXPECT_EQ(d().replaceLabel.GetText(), "and replace ALL cell contents with this");
    });
}

TEST_F(FindReplaceDialogTest, EachPressRunsTheEngineWithTheFieldsAsTyped) {
    Load({"foo", "bar"});
    // One answer for each of the two confirmations; 1 keeps the changes, as elsewhere in these
    // tests.
    backend().Answer(1);
    backend().Answer(0);
    WithDialog([&] {
        Choose(d().replaceMethodList, kAppendKey);
        Type(d().searchField, " foo ");
        Type(d().replaceField, " !");
        d().findReplaceButton.Release();
        // A press does not close the dialog, so it can run again.
        EXPECT_TRUE(d().IsOpen());
        d().findReplaceButton.Release();
        EXPECT_TRUE(d().IsOpen());
        // The fields keep their spaces, and no press trims or clears them.
        EXPECT_EQ(d().searchField.GetText(), " foo ");
        EXPECT_EQ(d().replaceField.GetText(), " !");
    });
    ASSERT_EQ(backend().messages.size(), 2u);
    // Contains with the needle "foo" qualifies the cell; " foo " as typed is not in it.
    for (const auto& message : backend().messages)
        EXPECT_EQ(message.text, " Appended 1 occurrences of ' foo ' with ' !' \n Accept Changes?  \n");
    // The cell stays "foo", yet the grid is marked modified.
    EXPECT_EQ(w().grid.Get(0, 1), "foo");
    EXPECT_TRUE(w().grid.IsModified());
}

TEST_F(FindReplaceDialogTest, CloseBoxAndCloseButtonEndTheDialog) {
    Load({"foo"});
    WithDialog([&] { d().CloseBox(); });
    EXPECT_FALSE(d().IsOpen());
    WithDialog([&] { d().closeButton.Release(); });
    EXPECT_FALSE(d().IsOpen());
    // Neither way of closing runs the engine, so no message appears.
    EXPECT_TRUE(backend().messages.empty());
}

TEST_F(FindReplaceDialogTest, EmptySearchIsTheEnginesToRefuse) {
    Load({"foo"});
    // The dialog passes an empty search to the engine without checking it, and the engine's
    // refusal is the only message.
    WithDialog([&] { d().findReplaceButton.Release(); });
    ASSERT_EQ(backend().messages.size(), 1u);
    EXPECT_EQ(backend().messages[0].text, "Enter search criteria, and try again.");
}

TEST_F(FindReplaceDialogTest, TranslatedTextsButNotTheCaptionsOrKeys) {
    const std::pair<const char*, const char*> translations[] = {
        {"Find and Replace", "Suchen und Ersetzen"},
        {"Contains", "Enthält"},
        {"Search Method", "Suchmethode"},
        {"Search anywhere in cell for this", "Irgendwo in der Zelle"},
        {"Replaced", "Ersetzt"},
        {"Accept Changes", "Übernehmen"},
    };
    for (const auto& t : translations)
        base::AddTranslation(t.first, t.second);
    Load({"foo"});
    backend().Answer(1);
    WithDialog([&] {
        EXPECT_EQ(d().GetTitle(), "Suchen und Ersetzen");
        EXPECT_EQ(d().searchMethodList.GetValue(1), "Enthält");
        // Entries show translated text, but their keys stay untranslated.
        EXPECT_EQ(d().searchMethodList.GetData(), kAnyKey);
        // A translation exists for "Search Method", yet the caption stays in English.
        EXPECT_EQ(d().searchMethodLabel.GetText(), "Search Method");
        EXPECT_EQ(d().searchLabel.GetText(), "Irgendwo in der Zelle");
        Type(d().searchField, "foo");
        Type(d().replaceField, "bar");
        d().findReplaceButton.Release();
    });
    // Cleared before the assertions, so a failing ASSERT cannot leave translations for later
    // tests.
    base::ClearTranslations();
    ASSERT_EQ(backend().messages.size(), 1u);
    // The confirmation's words come from the translations, while the numbers and quoted texts stay
    // as they are.
    EXPECT_EQ(backend().messages[0].text, " Ersetzt 1 occurrences of 'foo' with 'bar' \nÜbernehmen?\n");
    EXPECT_EQ(w().grid.Get(0, 1), "bar");
}
