/*
 * Checks that keyboard focus goes back to the control that had it once a modal window closes,
 * using the headless backend. The fixture opens a main window with two fields and focuses the
 * second. RunDialog runs a second window modally through a backend hook. The hook focuses the
 * dialog's field, runs an optional callback while the dialog is still modal, then breaks the loop.
 * The cases cover a plain dialog, a control destroyed or hidden while the dialog runs, the
 * backend's own message boxes, choosers and progress window, and a message box opened over a
 * dialog.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ui/FileSel.h"
#include "ui/Progress.h"
#include "ui/Prompt.h"
#include "ui/TopWindow.h"
#include "ui/Widgets.h"
#include "ui/headless/HeadlessBackend.h"

using namespace ui;

namespace {

// The main window with two fields, the second one focused; a dialog with one field.
class FocusReturnTest : public ::testing::Test {
protected:
    // The dialog only gets a size and its field here; Execute in RunDialog opens it later.
    void SetUp() override {
        main.SetRect(0, 0, 800, 600);
        main.AddChild(&first);
        main.AddChild(&second);
        main.Open();
        second.SetFocus();
        dialog.SetRect(0, 0, 300, 200);
        dialog.AddChild(&dialogField);
    }
    void TearDown() override { main.Close(); }

    // Runs the dialog; while it runs its field has the focus.
    void RunDialog(std::function<void()> meanwhile = nullptr) {
        // The hook runs inside Execute's modal loop, so the dialog is open while its field takes
        // the focus and the callback runs. Break(0) ends the loop, so Execute returns.
        session.backend.OnModal([this, meanwhile](TopWindow& w) {
            dialogField.SetFocus();
            if (meanwhile)
                meanwhile();
            w.Break(0);
        });
        dialog.Execute();
    }

    // Members are built in declaration order and destroyed in reverse, so the session exists
    // before every window and field and outlives them.
    HeadlessSession session;
    TopWindow main, dialog;
    EditField first, second, dialogField;
};

TEST_F(FocusReturnTest, AClosedDialogGivesTheFocusBackToTheControlThatHadIt) {
    RunDialog();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_TRUE(second.HasFocus());
    EXPECT_EQ(TopWindow::GetActiveWindow(), &main);
}

// The focus record must not keep the control alive: once the field is destroyed during the dialog,
// nothing gets the focus, yet main is still made the active window.
TEST_F(FocusReturnTest, AControlGoneMeanwhileIsNotTouched) {
    auto gone = std::make_unique<EditField>();
    main.AddChild(gone.get());
    gone->SetFocus();
    RunDialog([&] { gone.reset(); });
    EXPECT_EQ(Ctrl::GetFocusCtrl(), nullptr);
    EXPECT_EQ(TopWindow::GetActiveWindow(), &main);
}

// A control hidden while the dialog runs does not get the focus back.
TEST_F(FocusReturnTest, AHiddenControlIsNotFocusedAgain) {
    RunDialog([&] { second.Hide(); });
    EXPECT_FALSE(second.HasFocus());
}

// Message boxes, file choosers and the progress window belong to the backend:
// whatever took the focus while they ran, it comes back.
TEST_F(FocusReturnTest, BackendWindowsGiveTheFocusBack) {
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    FileSel sel;
    const Case cases[] = {
        {"message box", [] { PromptOK("Done"); }},
        {"question", [] { PromptYesNoCancel("Save?"); }},
        {"open chooser", [&] { sel.ExecuteOpen("Open"); }},
        {"save chooser", [&] { sel.ExecuteSaveAs("Save"); }},
        {"progress",
         [] {
             Progress p;
             p.Create();
             p.SetText("Saving 'de.tr'");
             // Moving the focus away before Cancel checks that closing the progress window
             // restores the focus, not just that it left it alone.
             Ctrl::FocusChanged(nullptr);
             p.Cancel();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the first field, not the second that SetUp focused, so a return to
        // the focus held at SetUp would fail.
        first.SetFocus();
        c.show();
        EXPECT_TRUE(first.HasFocus());
    }
}

// The focus is returned per nesting level: inside the dialog a message box hands the focus back to
// the dialog's field and the dialog stays active, and after the dialog ends main's second field
// has it again.
TEST_F(FocusReturnTest, AMessageBoxOverADialogReturnsToTheDialog) {
    RunDialog([&] {
        Exclamation("Nothing found");
        EXPECT_TRUE(dialogField.HasFocus());
        EXPECT_EQ(TopWindow::GetActiveWindow(), &dialog);
    });
    EXPECT_TRUE(second.HasFocus());
}

}  // namespace
