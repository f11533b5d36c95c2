/*
 * These tests drive the main window through the headless backend to check the editing aids: Ctrl+E
 * copying the master into the translation, which keys pass through, where Ctrl+F goes, the caret
 * on focus, one-click editing, accepting edits on row changes, and deleting all translations. Load
 * puts rows straight into the grid and clears its modified flag, so IsModified reflects only what
 * a test's own steps change. Replies to message boxes are set with backend().Answer before the
 * call that asks. OnModal runs a callback inside a modal loop, letting a test act on or end the
 * dialog.
 */
#include <utility>
#include <vector>

#include "tests/editor/EditorFixture.h"
#include "ui/Keys.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

class EditingAidsTest : public EditorTest {
protected:
    // Fills the grid as a loaded file would, unmodified; the current row is the last.
    void Load(const Rows& rows) {
        // Clearing first means a shorter row list leaves no old rows behind. Clearing the modified
        // flag after the Sets makes the loaded rows count as unchanged.
        ui::GridCtrl& grid = w().grid;
        grid.Clear();
        for (int i = 0; i < (int)rows.size(); i++) {
            grid.Set(i, 0, rows[i].first);
            grid.Set(i, 1, rows[i].second);
        }
        grid.ClearModify();
        grid.Enable(true);
        w().fileLoaded = true;
    }
    Rows Contents() {
        Rows rows;
        for (int i = 0; i < w().grid.GetCount(); i++)
            rows.push_back({w().grid.Get(i, 0), w().grid.Get(i, 1)});
        return rows;
    }
    // This reports the text as if the field's peer had edited it, with both positions at the
    // text's end: 4 and 4 for "Spei".
    void Type(ui::EditField& field, const std::string& text) {
        field.PeerEdited(text, (int)text.size(), (int)text.size());
    }
};

// [SECTION] Ctrl+E

TEST_F(EditingAidsTest, CtrlECopiesTheMasterTextByteForByte) {
    // modified is false only where the translation already equals the master, so copying identical
    // text marks no change.
    struct Case {
        std::string master, translation;
        bool modified;
    };
    const Case cases[] = {
        {"~Hello\\n", "old", true},  // markers and escapes are copied as they stand
        {"Total: %d \"q\" \xc3\xa9", "", true},
        {"", "old", true},        // an empty master empties the translation
        {"same", "same", false},  // nothing changed, nothing to save
        {"", "", false},
    };
    // Each case reloads the grid, so the modified flag is checked from a fresh start every time.
    for (const Case& c : cases) {
        Load({{"first", "erste"}, {c.master, c.translation}});
        ASSERT_EQ(w().grid.GetCurrentRow(), 1) << "right after loading, the last row is current";
        EXPECT_TRUE(w().Key(ui::K_CTRL_E, 1));
        EXPECT_EQ(Contents(), (Rows{{"first", "erste"}, {c.master, c.master}})) << c.master;
        EXPECT_EQ(w().grid.IsModified(), c.modified) << c.master;
    }
}

// Ctrl+E's copy counts as a change. Closing from within the modal run then shows exactly one
// message, which mentions the modification.
TEST_F(EditingAidsTest, CopiedChangeMakesTheCloseBoxAsk) {
    Load({{"Open", ""}});
    w().Key(ui::K_CTRL_E, 1);
    backend().Answer(0);
    backend().OnModal([this](ui::TopWindow&) { w().CloseBox(); });
    EXPECT_EQ(w().Run(), 9999);
    ASSERT_EQ(backend().messages.size(), 1u);
    EXPECT_NE(backend().messages[0].text.find("File was modified"), std::string::npos);
}

// The fixture has seven rows, and Ctrl+E right after opening acts on the last one, index 6,
// leaving row 5 as read.
TEST_F(EditingAidsTest, CtrlERightAfterOpeningCopiesIntoTheLastRow) {
    Open(FixturePath("markers.tr"));
    ASSERT_EQ(w().grid.GetCount(), 7);
    ASSERT_FALSE(w().grid.IsModified());
    EXPECT_TRUE(w().Key(ui::K_CTRL_E, 1));
    EXPECT_EQ(w().grid.Get(6, 1), "Save");
    EXPECT_EQ(w().grid.Get(5, 1), "%d Dateien");
    EXPECT_TRUE(w().grid.IsModified());
}

// During an in-place edit, Ctrl+E replaces the editor's typed "Spei" and writes through to the
// cell. Ending the edit afterwards keeps the copied text.
TEST_F(EditingAidsTest, CtrlEOnTheCursorRowDuringAnInPlaceEdit) {
    Load({{"Save", "Speichern"}, {"Open", "Öffnen"}});
    w().grid.SetCursor(0, 1);  // one click edit opens the translation's editor
    ASSERT_TRUE(w().grid.IsEdit());
    Type(w().translationEdit, "Spei");
    EXPECT_TRUE(w().Key(ui::K_CTRL_E, 1));
    EXPECT_EQ(w().translationEdit.GetText(), "Save");
    EXPECT_EQ(w().grid.Get(0, 1), "Save");
    w().grid.DoEndEdit();
    EXPECT_EQ(Contents(), (Rows{{"Save", "Save"}, {"Open", "Öffnen"}}));
    EXPECT_TRUE(w().grid.IsModified());
}

// With an empty grid the current row is -1, and the key is still reported handled while nothing
// changes.
TEST_F(EditingAidsTest, CtrlEWithoutACurrentRowDoesNothing) {
    Load({});
    ASSERT_EQ(w().grid.GetCurrentRow(), -1);
    EXPECT_TRUE(w().Key(ui::K_CTRL_E, 1));
    EXPECT_EQ(w().grid.GetCount(), 0);
    EXPECT_FALSE(w().grid.IsModified());
}

// None of these keys may be consumed, including the key-up forms of Enter and Ctrl+E, and the
// editor's typed text must survive them all.
TEST_F(EditingAidsTest, OtherKeysArePassedOnUntouched) {
    Load({{"Save", "Speichern"}});
    w().grid.SetCursor(0, 1);
    Type(w().translationEdit, "Spei");
    const ui::dword keys[] = {ui::K_SHIFT_KEY,
                              ui::K_CTRL_KEY,
                              ui::K_ALT_KEY,
                              ui::K_KEYUP | ui::K_ENTER,
                              ui::K_KEYUP | ui::K_CTRL_E,
                              ui::K_CTRL_F,
                              ui::K_TAB,
                              ui::K_SHIFT_TAB,
                              ui::K_DOWN,
                              ui::K_F1 + 4,
                              ui::K_CTRL | ui::K_A,
                              'e'};
    for (ui::dword key : keys)
        EXPECT_FALSE(w().Key(key, 1)) << std::hex << key;
    EXPECT_EQ(w().translationEdit.GetText(), "Spei");
}

TEST_F(EditingAidsTest, CtrlFReachesFindAndReplaceOnlyFromOutsideTheGrid) {
    Load({{"Save", "Speichern"}});
    w().Open();
    int dialogs = 0;
    // Every modal window is ended at once with Break(0) so that DispatchKey returns, and only the
    // find and replace dialog is counted.
    auto countDialog = [&](ui::TopWindow& window) {
        if (&window == &w().findReplaceDlg)
            ++dialogs;
        window.Break(0);
    };

    w().OpenFilter();
    ASSERT_TRUE(w().filterField.SetFocus());
    backend().OnModal(countDialog);
    EXPECT_TRUE(ui::DispatchKey(ui::K_CTRL_F));
    EXPECT_EQ(dialogs, 1) << "the Edit menu's accelerator ran";

    ASSERT_TRUE(w().grid.SetFocus());
    backend().OnModal(countDialog);
    ui::DispatchKey(ui::K_CTRL_F);
    EXPECT_EQ(dialogs, 1) << "the grid keeps Ctrl+F to itself";
    w().Close();
}

TEST_F(EditingAidsTest, CtrlEDispatchedFromTheTranslationEditorCopies) {
    Load({{"Open", ""}, {"Save", ""}});
    w().Open();
    w().grid.SetCursor(1, 1);
    // This tells the control layer that the translation editor has focus, so DispatchKey routes
    // Ctrl+E through it.
    ui::Ctrl::FocusChanged(&w().translationEdit);
    EXPECT_TRUE(ui::DispatchKey(ui::K_CTRL_E));
    EXPECT_EQ(w().translationEdit.GetText(), "Save");
    w().Close();
}

// [SECTION] Focus and row changes

TEST_F(EditingAidsTest, FocusedFieldShowsTheCaretAtTheEndUnlessAutoSelect) {
    // For both settings and both fields, the cursor ends at 3, the end of "abc". Only autoSelect
    // also selects the whole text, 0 to 3.
    for (bool autoSelect : {false, true}) {
        w().autoSelect = autoSelect;
        for (ui::EditField* field : {&w().filterField, &w().translationEdit}) {
            field->SetText("abc");
            // The selection is cancelled first, so any selection seen afterwards comes from the
            // focus change.
            field->CancelSelection();
            ui::Ctrl::FocusChanged(field);
            int low = -1, high = -1;
            bool selection = field->GetSelection(low, high);
            EXPECT_EQ(selection, autoSelect) << "autoSelect " << autoSelect;
            if (autoSelect) {
                EXPECT_TRUE(low == 0 && high == 3);
            }
            EXPECT_EQ(field->GetCursor(), 3);
            // Focus is dropped so that focusing the next field is a real change.
            ui::Ctrl::FocusChanged(nullptr);
        }
    }
}

TEST_F(EditingAidsTest, OneClickEditOpensTheEditorInTheNewRow) {
    Load({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    w().grid.SetCursor(0, 1);
    EXPECT_TRUE(w().grid.IsEdit());
    EXPECT_EQ(w().grid.GetEditRow(), 0);
    w().grid.SetCursor(1, 1);
    EXPECT_EQ(w().grid.GetEditRow(), 1);

    // Turning one-click editing off does not close the editor already open in row 1, so EndEdit
    // closes it before the move checks that no new editor opens.
    w().ToggleOneClickEdit();
    w().grid.EndEdit();
    w().grid.SetCursor(2, 1);
    EXPECT_FALSE(w().grid.IsEdit());
}

// Moving to another row commits the typed "one" into the cell and marks the grid modified.
TEST_F(EditingAidsTest, LeavingARowAcceptsItsEdit) {
    Load({{"a", "1"}, {"b", "2"}});
    w().grid.SetCursor(0, 1);
    Type(w().translationEdit, "one");
    w().grid.SetCursor(1, 1);
    EXPECT_EQ(Contents(), (Rows{{"a", "one"}, {"b", "2"}}));
    EXPECT_TRUE(w().grid.IsModified());
}

TEST_F(EditingAidsTest, LeavingARowUnchangedKeepsTheGridUnmodified) {
    Load({{"a", "1"}, {"b", "2"}});
    w().grid.SetCursor(0, 1);
    w().grid.SetCursor(1, 1);
    EXPECT_FALSE(w().grid.IsModified());
}

// [SECTION] Delete translations

TEST_F(EditingAidsTest, DeleteTranslationsOnlyOnYes) {
    // Answers 0 and -1 both leave rows, lastFile and the modified flag as they were. The last
    // message's text and its Yes/No/Cancel buttons are checked after both runs.
    for (int answer : {0, -1}) {
        Load({{"a", "1"}, {"b", "2"}});
        w().lastFile = "/tmp/x.tr";
        backend().Answer(answer);
        w().DeleteTranslations();
        EXPECT_EQ(Contents(), (Rows{{"a", "1"}, {"b", "2"}})) << answer;
        EXPECT_EQ(w().lastFile, "/tmp/x.tr");
        EXPECT_FALSE(w().grid.IsModified());
    }
    ASSERT_FALSE(backend().messages.empty());
    EXPECT_EQ(backend().messages.back().text, "Delete all translations. Are you sure?");
    EXPECT_EQ(backend().messages.back().buttons, ui::MessageButtons::YesNoCancel);
}

TEST_F(EditingAidsTest, DeleteTranslationsEmptiesHiddenRowsAndMarksTheChange) {
    Load({{"a", "1"}, {"b", "2"}, {"c", ""}});
    w().grid.SetFixed(0, 1, "Translation de-DE.UTF-8.tr");
    w().lastFile = "/tmp/x.tr";
    w().currentFile = "/tmp/de-DE.UTF-8.tr";
    // HideRow counts the fixed header row, so 2 here is data row 1, which IsHiddenRow(1) checks
    // after the delete.
    w().grid.HideRow(2);  // data row 1
    backend().Answer(1);
    w().DeleteTranslations();
    EXPECT_EQ(Contents(), (Rows{{"a", ""}, {"b", ""}, {"c", ""}}));
    EXPECT_TRUE(w().grid.IsHiddenRow(1));
    EXPECT_TRUE(w().lastFile.empty());
    EXPECT_EQ(w().currentFile, "/tmp/de-DE.UTF-8.tr");
    EXPECT_EQ(w().grid.GetColumnName(1), "Translation de-DE.UTF-8.tr");
    EXPECT_TRUE(w().grid.IsModified());
}

// With no rows, or only empty translations, nothing is marked modified, yet lastFile is still
// cleared.
TEST_F(EditingAidsTest, DeleteTranslationsWithNothingToDeleteLeavesTheGridUnmodified) {
    for (const Rows& rows : {Rows{}, Rows{{"a", ""}, {"b", ""}}}) {
        Load(rows);
        w().lastFile = "/tmp/x.tr";
        backend().Answer(1);
        w().DeleteTranslations();
        EXPECT_EQ(Contents(), rows);
        EXPECT_TRUE(w().lastFile.empty());
        EXPECT_FALSE(w().grid.IsModified());
    }
}

// The open editor's text is emptied as well, so ending the edit afterwards does not write "one"
// back into the cell.
TEST_F(EditingAidsTest, DeleteTranslationsEmptiesAnOpenEditor) {
    Load({{"a", "1"}, {"b", "2"}});
    w().grid.SetCursor(0, 1);
    Type(w().translationEdit, "one");
    backend().Answer(1);
    w().DeleteTranslations();
    EXPECT_EQ(w().translationEdit.GetText(), "");
    w().grid.DoEndEdit();
    EXPECT_EQ(Contents(), (Rows{{"a", ""}, {"b", ""}}));
    EXPECT_TRUE(w().grid.IsModified());
}

}  // namespace
