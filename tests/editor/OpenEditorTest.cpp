// Text typed into a cell and not yet accepted is part of the document: every
// command that asks about unsaved changes asks because of it, and every command
// that reads the rows reads it.
#include <unistd.h>

#include <functional>
#include <string>

#include "lexquill/FindReplaceKeys.h"
#include "tests/editor/FileCommandsFixture.h"
#include "ui/Keys.h"

namespace {

// Rows: Open / "", Save / Speichern, Quit / "".
const std::string kFile = "LANGUAGE \"de\";\n"
                          "\"Open\",\n\t\"\";\n\n"
                          "\"Save\",\n\t\"Speichern\";\n\n"
                          "\"Quit\",\n\t\"\";\n\n";
// Its only row has the master "Other", so checking cell (0, 0) tells whether this file replaced
// the document.
const std::string kOtherFile = "LANGUAGE \"fr\";\n\"Other\",\n\t\"Autre\";\n\n";

bool Holds(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }

class OpenEditorTest : public FileCommandsTest {
protected:
    // The translation file is opened as de-DE.tr. "saved" only names a path that a save selector
    // may be given; SetUp writes nothing there.
    void SetUp() override {
        FileCommandsTest::SetUp();
        path = OpenText("de-DE.tr", kFile);
        other = dir.Write("other.tr", kOtherFile);
        saved = dir.File("saved.tr");
    }
    // Clicks a cell and types text into it without accepting it.
    void TypeInto(int row, int column, const std::string& text) {
        // The master column can be typed into only after editing masters is allowed.
        if (column == 0)
            w().ToggleAllowEditMaster();
        grid().SetCursor(row, column);  // one click opens the editor
        ASSERT_TRUE(grid().IsEdit());
        ui::EditField& editor = column == 0 ? w().masterEdit : w().translationEdit;
        // Both positions are set to the text's length, so the text arrives in the open editor as
        // if typed, with the cursor at its end.
        editor.PeerEdited(text, (int)text.size(), (int)text.size());
        // Clearing the records means later checks see only the messages and selections of the
        // command under test.
        backend().ClearRecords();
    }

    std::string path, other, saved;
};

}  // namespace

// [SECTION] Commands that ask about unsaved changes

TEST_F(OpenEditorTest, CommandsThatEndOrReplaceTheDocumentAskAboutTheTypedText) {
    const std::string kQuitQuestion = "QUIT! \nFile was modified. Do you want to save it?";
    const std::string kReplaceQuestion = "The current file was modified. Do you want to save it?";
    struct Command {
        const char* name;
        // A reference is safe here because both question strings outlive the commands array.
        std::function<bool(lexquill&)> run;  // true when the document was ended or replaced
        const std::string& question;
        bool choosesFile;  // the file that replaces the document
    };
    auto replaced = [](lexquill& w) { return w.grid.Get(0, 0) == "Other"; };
    const Command commands[] = {
        {"close box", [this](lexquill& w) { return Closes([&] { w.CloseBox(); }); }, kQuitQuestion, false},
        {"File > Quit", [this](lexquill& w) { return Closes([&] { w.Quit(); }); }, kQuitQuestion, false},
        {"File > Open",
         [&](lexquill& w) {
             w.OpenLanguageFile();
             return replaced(w);
         },
         kReplaceQuestion, true},
        {"File > Create",
         [&](lexquill& w) {
             w.CreateLanguageFile();
             return replaced(w);
         },
         kReplaceQuestion, true},
    };
    struct Answer {
        const char* what;
        int answer;
        bool goesOn, written;
    };
    // The answers are -1 for Cancel, 0 for No and 1 for Yes.
    const Answer answers[] = {
        {"Cancel keeps the document and the typed text", -1, false, false},
        {"No goes on without the typed text", 0, true, false},
        {"Yes saves the typed text first", 1, true, true},
    };
    for (const Command& command : commands) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(command.name) + ": " + a.what);
            // A fresh window for each command and answer keeps an edit or a loaded file from
            // leaking into the next combination.
            window = std::make_unique<lexquill>();
            Open(path);
            TypeInto(0, 1, "XYZ");
            ASSERT_TRUE(grid().IsModified());
            backend().Answer(a.answer);
            // Yes saves through a file selector, so "saved" is queued before "other", which is the
            // file Open or Create selects afterwards.
            if (a.answer == 1)
                backend().Choose(saved);
            if (command.choosesFile && a.goesOn)
                backend().Choose(other);
            EXPECT_EQ(command.run(w()), a.goesOn);
            ASSERT_FALSE(backend().messages.empty());
            EXPECT_EQ(backend().messages[0].text, command.question);
            EXPECT_EQ(backend().messages[0].buttons, ui::MessageButtons::YesNoCancel);
            // The opened file keeps its bytes, because the save on Yes went to the name chosen in
            // the selector.
            EXPECT_EQ(ReadBytes(path), kFile);  // no save was asked for this name
            EXPECT_EQ(Holds(ReadBytes(saved), "\"Open\",\n\t\"XYZ\";"), a.written);
            // After Cancel the editor is still open with the typed text, and the document is still
            // modified.
            if (!a.goesOn) {
                EXPECT_TRUE(grid().IsEdit());
                EXPECT_EQ(w().translationEdit.GetText(), "XYZ");
                EXPECT_TRUE(grid().IsModified());
            }
            // Every queued answer must have been used by a message the command showed.
            EXPECT_EQ(backend().Unanswered(), 0);
            ::unlink(saved.c_str());
        }
    }
}

// Saving while the editor is open writes the typed text and clears the modified mark, yet it
// leaves the editor open, so closing afterwards asks nothing.
TEST_F(OpenEditorTest, AfterSavingTheTypedTextNothingIsAsked) {
    TypeInto(0, 1, "XYZ");
    backend().Choose(saved);
    ASSERT_TRUE(w().SaveLanguageFile());
    EXPECT_TRUE(Holds(ReadBytes(saved), "\"Open\",\n\t\"XYZ\";"));
    EXPECT_TRUE(grid().IsEdit());  // the translator goes on typing
    EXPECT_FALSE(grid().IsModified());
    EXPECT_TRUE(Closes([this] { w().CloseBox(); }));
    EXPECT_TRUE(backend().messages.empty());
}

TEST_F(OpenEditorTest, CancellingTheTypingLeavesNothingToSave) {
    TypeInto(0, 1, "XYZ");
    // Escape drops the typed text, which was the only change, so the modified mark goes and
    // closing asks nothing.
    EXPECT_TRUE(ui::DispatchKey(ui::K_ESCAPE));
    EXPECT_FALSE(grid().IsModified());
    EXPECT_TRUE(Closes([this] { w().CloseBox(); }));
    EXPECT_TRUE(backend().messages.empty());
}

// [SECTION] Commands that read the rows

TEST_F(OpenEditorTest, CommandsThatReadTheRowsSeeTheTypedText) {
    using namespace findreplace;
    struct Case {
        const char* what;
        int row, column;  // the cell typed into
        std::string typed;
        std::function<void()> run;
        Rows rows;               // the grid afterwards, the edit accepted
        std::string file, part;  // a file the command wrote, and what it holds
    };
    const std::string list = dir.File("list.txt");
    // The list's lines match the rows in order. Only the Quit row, whose translation is empty,
    // takes its line: Open keeps the typed XYZ and Save keeps Speichern.
    const std::string machine = dir.Write("machine.txt", "Ouvrir\nSauver\nQuitter");
    // The merge offers translations for Open and Save only. Open's typed XYZ is not empty, so the
    // merge fills it only in the case where a translation was typed empty.
    const std::string merged =
        dir.Write("merge.tr", "LANGUAGE \"x\";\n\"Open\",\n\t\"Merged\";\n\n\"Save\",\n\t\"Merged\";\n\n");
    auto save = [&] {
        backend().Choose(saved);
        w().SaveLanguageFile();
    };
    auto exportList = [&] {
        backend().Choose(list);
        w().ExportMachineList();
    };
    auto filter = [&] {
        w().filterField.SetData("XYZ");
        w().RunFilter();
        // Row 0 passes the filter only because of the text typed into it; no cell of row 1 holds
        // XYZ.
        EXPECT_FALSE(grid().IsHiddenRow(0));
        EXPECT_TRUE(grid().IsHiddenRow(1));
    };
    auto findReplace = [&] {
        backend().Answer(1);
        // The question answered Yes is the one that accepts the replacements.
        w().FindReplace("XYZ", "ABC", kReplaceKey, kExactKey);
    };
    auto merge = [&] {
        backend().Answer(1);
        backend().Choose(merged);
        w().MergeLanguageFile();
    };
    auto mergeList = [&] {
        backend().Choose(machine);
        w().MergeMachineList();
    };
    auto deleteTranslations = [&] {
        backend().Answer(1);
        w().DeleteTranslations();
    };
    auto copyMaster = [&] { w().CopyMasterToTranslation(); };
    // The grid afterwards: the typed text kept, or what the command made of it.
    const Rows kept = {{"Open", "XYZ"}, {"Save", "Speichern"}, {"Quit", ""}};
    // The master "Open" was typed over as "Opened", and its empty translation stays empty.
    const Rows masterTyped = {{"Opened", ""}, {"Save", "Speichern"}, {"Quit", ""}};
    const Rows replaced = {{"Open", "ABC"}, {"Save", "Speichern"}, {"Quit", ""}};
    const Rows filled = {{"Open", "Merged"}, {"Save", "Merged"}, {"Quit", ""}};
    const Rows listFilled = {{"Open", "XYZ"}, {"Save", "Speichern"}, {"Quit", "Quitter"}};
    const Rows emptied = {{"Open", ""}, {"Save", ""}, {"Quit", ""}};
    // Ctrl+E copies the typed master, not the stored "Open", into the empty translation.
    const Rows copied = {{"Opened", "Opened"}, {"Save", "Speichern"}, {"Quit", ""}};
    const Case cases[] = {
        {"Save", 0, 1, "XYZ", save, kept, saved, "\"Open\",\n\t\"XYZ\";"},
        {"Save as txt file for google translate", 0, 0, "Opened", exportList, masterTyped, list,
         "Opened\nSave\nQuit\n"},
        {"filter", 0, 1, "XYZ", filter, kept, "", ""},
        {"find and replace", 0, 1, "XYZ", findReplace, replaced, "", ""},
        {"merge a language file: a typed translation is not empty", 0, 1, "XYZ", merge, kept, "", ""},
        {"merge a language file: a translation typed empty is filled", 1, 1, "", merge, filled, "", ""},
        {"merge the machine list", 0, 1, "XYZ", mergeList, listFilled, "", ""},
        {"delete translations", 0, 1, "XYZ", deleteTranslations, emptied, "", ""},
        {"Ctrl+E", 0, 0, "Opened", copyMaster, copied, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window = std::make_unique<lexquill>();
        Open(path);
        TypeInto(c.row, c.column, c.typed);
        c.run();
        // Only the commands that write a file name one, and that file must hold the typed text.
        if (!c.file.empty()) {
            EXPECT_TRUE(Holds(ReadBytes(c.file), c.part)) << ReadBytes(c.file);
        }
        // This accepts any edit still open, so the rows are compared with the typed text or with
        // what the command made of it.
        grid().DoEndEdit();
        EXPECT_EQ(GridRows(), c.rows);
    }
}
