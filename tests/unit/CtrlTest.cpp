/*
 * Tests the headless control toolkit. Placement rules work out a control's rectangle from its
 * parent's size, and the focus is one global control that Ctrl::GetFocusCtrl reports. DispatchKey
 * offers a key to the focused control, then its parents, then the window, then the menu's hot
 * keys, and last uses Tab for focus movement. Widgets report edits through WhenAction and similar
 * callbacks. Tests that open windows or run loops create a HeadlessSession first. Its backend's
 * OnModal handler runs when a modal loop starts and must end that loop with Break or Close. A loop
 * with no handler ends at once with -1 and is counted as unanswered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Bar.h"
#include "ui/Ctrl.h"
#include "ui/TopWindow.h"
#include "ui/Widgets.h"
#include "ui/headless/HeadlessBackend.h"

using namespace ui;

namespace {

// [SECTION] Placement

TEST(CtrlPlacement, ResolvesAgainstTheParentSize) {
    // Each case applies one placement to a fresh child of an 800 by 600 window. The result is x,
    // y, width and height relative to the window, so the window's own position of 100, 50 never
    // enters. For example, RightPos(5, 26) gives x = 800 - 5 - 26 = 769, and BottomPos(1, 26)
    // gives y = 600 - 1 - 26 = 573.
    struct Case {
        const char* name;
        void (*place)(Ctrl&);
        Rect expected;
    };
    // A negative gap puts the control past the edge: BottomPos(-1, 21) gives y = 600 + 1 - 21 =
    // 580.
    const Case cases[] = {
        {"left/top", [](Ctrl& c) { c.LeftPos(5, 100).TopPos(7, 20); }, {5, 7, 100, 20}},
        {"right/bottom", [](Ctrl& c) { c.RightPos(5, 26).BottomPos(1, 26); }, {800 - 31, 600 - 27, 26, 26}},
        {"sized", [](Ctrl& c) { c.HSizePos(5, 5).VSizePos(25, 30); }, {5, 25, 790, 545}},
        {"negative gap", [](Ctrl& c) { c.LeftPos(0, 548).BottomPos(-1, 21); }, {0, 580, 548, 21}},
        {"fixed", [](Ctrl& c) { c.SetRect(3, 4, 50, 60); }, {3, 4, 50, 60}},
    };
    TopWindow window;
    window.SetRect(100, 50, 800, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ctrl ctrl;
        window.AddChild(&ctrl);
        c.place(ctrl);
        EXPECT_EQ(ctrl.GetRect(), c.expected);
        // Each control is removed again, so the next case starts with no siblings.
        window.RemoveChild(&ctrl);
    }
}

TEST(CtrlPlacement, FollowsTheWindowSize) {
    TopWindow window;
    Ctrl grid;
    window.AddChild(&grid);
    // 1520 - 5 - 5 = 1510 wide and 850 - 25 - 30 = 795 high. After the resize to 1000 by 700, this
    // gives 990 by 645.
    grid.VSizePosZ(25, 30).HSizePosZ(5, 5);
    window.SetRect(200, 40, 1520, 850);
    EXPECT_EQ(grid.GetRect(), (Rect{5, 25, 1510, 795}));
    // PeerResized both moves the children and takes the new size as the window's own rectangle.
    window.PeerResized(200, 40, 1000, 700);
    EXPECT_EQ(grid.GetRect(), (Rect{5, 25, 990, 645}));
    EXPECT_EQ(window.GetRect(), (Rect{200, 40, 1000, 700}));
}

// [SECTION] Focus

struct FocusLog : TopWindow {
    std::vector<std::string>* log;
    explicit FocusLog(std::vector<std::string>* l) : log(l) {}
    // Records when the focus lands anywhere inside the window.
    void ChildGotFocus() override { log->push_back("window"); }
};

struct LoggingField : EditField {
    std::vector<std::string>* log;
    std::string name;
    void GotFocus() override {
        EditField::GotFocus();
        log->push_back(name);
    }
};

// The field's GotFocus runs before the window's ChildGotFocus, and the group between them logs
// nothing.
TEST(CtrlFocus, GotFocusRunsBeforeTheParentsChildGotFocus) {
    std::vector<std::string> log;
    FocusLog window(&log);
    Ctrl group;
    LoggingField field;
    field.log = &log;
    field.name = "field";
    window.AddChild(&group);
    group.AddChild(&field);
    field.SetText("abc");
    ASSERT_TRUE(field.SetFocus());
    EXPECT_EQ(log, (std::vector<std::string>{"field", "window"}));
    EXPECT_EQ(Ctrl::GetFocusCtrl(), &field);
    int low, high;
    // The field selects all its text when it gets the focus, so bytes 0 to 3 of abc are selected.
    EXPECT_TRUE(field.GetSelection(low, high));  // everything selected
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 3);
    field.SetFocus();  // already focused: nothing runs again
    EXPECT_EQ(log.size(), 2u);
}

TEST(CtrlFocus, HiddenOrDisabledControlsRefuseTheFocus) {
    TopWindow window;
    EditField a, b;
    window.AddChild(&a);
    window.AddChild(&b);
    a.Hide();
    b.Disable();
    EXPECT_FALSE(a.SetFocus());
    EXPECT_FALSE(b.SetFocus());
    b.Enable();
    b.NoWantFocus();
    // NoWantFocus only keeps Tab away (see the Tab tests below), and an explicit SetFocus still
    // works.
    EXPECT_TRUE(b.SetFocus());  // SetFocus works without WantFocus
    b.Hide();
    // Hiding the focused control leaves no control with the focus.
    EXPECT_EQ(Ctrl::GetFocusCtrl(), nullptr);
}

// [SECTION] Key dispatch

struct KeyLog {
    std::vector<std::string> log;
    // log records each receiver the key reaches, and usedBy names the one that reports the key as
    // used.
    std::string usedBy;
};

struct LoggingCtrl : Ctrl {
    KeyLog* keys = nullptr;
    std::string name;
    bool Key(dword, int) override {
        keys->log.push_back(name);
        // Reports the key used only when this control is the one named in usedBy.
        return keys->usedBy == name;
    }
};

struct LoggingWindow : TopWindow {
    KeyLog* keys = nullptr;
    bool Key(dword, int) override {
        keys->log.push_back("window");
        return keys->usedBy == "window";
    }
};

// Each receiver that returns true ends the chain. The sibling is never asked, and neither Ctrl+E
// (no menu entry) nor a lone Shift is used by anyone.
TEST(KeyDispatch, FocusedThenParentsThenWindowThenMenuThenFocusMovement) {
    HeadlessSession session;
    KeyLog keys;
    LoggingWindow window;
    window.keys = &keys;
    LoggingCtrl parent, focused, sibling;
    // WantFocus lets Tab reach these controls. The tree order is menu, parent, focused inside
    // parent, sibling.
    for (auto [c, n] : {std::pair{&parent, "parent"}, {&focused, "focused"}, {&sibling, "sibling"}}) {
        c->keys = &keys;
        c->name = n;
        c->WantFocus();
    }
    MenuBar menu;
    window.AddChild(&menu);
    window.AddChild(&parent);
    parent.AddChild(&focused);
    window.AddChild(&sibling);
    menu.Set([&](Bar& bar) {
        bar.Sub("Edit", [&](Bar& sub) { sub.Add("Find", [&] { keys.log.push_back("menu"); }).Key(K_CTRL_F); });
    });
    // The chain starts at the focused control, so the focus must be set before any key is
    // dispatched.
    focused.SetFocus();

    struct Case {
        dword key;
        std::string usedBy;
        std::vector<std::string> log;
        bool used;
    };
    const std::vector<Case> cases = {
        {K_CTRL_F, "focused", {"focused"}, true},
        {K_CTRL_F, "parent", {"focused", "parent"}, true},
        {K_CTRL_F, "window", {"focused", "parent", "window"}, true},
        {K_CTRL_F, "", {"focused", "parent", "window", "menu"}, true},
        {K_CTRL_E, "", {"focused", "parent", "window"}, false},
        {K_SHIFT_KEY, "", {"focused", "parent", "window"}, false},
    };
    for (const Case& c : cases) {
        keys.log.clear();
        keys.usedBy = c.usedBy;
        EXPECT_EQ(DispatchKey(c.key), c.used);
        EXPECT_EQ(keys.log, c.log);
    }
    // When nobody uses Tab, it moves the focus: forward from focused to sibling, and back again
    // with Shift+Tab.
    keys.usedBy = "";
    EXPECT_TRUE(DispatchKey(K_TAB));
    EXPECT_TRUE(sibling.HasFocus());
    EXPECT_TRUE(DispatchKey(K_SHIFT_TAB));
    EXPECT_TRUE(focused.HasFocus());
}

TEST(KeyDispatch, TabSkipsHiddenDisabledAndNoWantFocusControls) {
    TopWindow window;
    EditField a, hidden, disabled, noFocus, b;
    for (EditField* f : {&a, &hidden, &disabled, &noFocus, &b})
        window.AddChild(f);
    hidden.Hide();
    disabled.Disable();
    noFocus.NoWantFocus();
    a.SetFocus();
    EXPECT_TRUE(DispatchKey(K_TAB));
    EXPECT_TRUE(b.HasFocus());
    // Tab from the last control that can take the focus goes round to the first.
    EXPECT_TRUE(DispatchKey(K_TAB));  // wraps round
    EXPECT_TRUE(a.HasFocus());
}

// Tab goes on from where the focus stands, also from a control Tab skips.
TEST(KeyDispatch, TabFromANoWantFocusControlGoesToItsNeighbours) {
    TopWindow window;
    EditField a, b, noFocus, c;
    for (EditField* f : {&a, &b, &noFocus, &c})
        window.AddChild(f);
    noFocus.NoWantFocus();
    // SetFocus works in spite of NoWantFocus. Tab then goes on from this control's place in the
    // order: c after it, b before it.
    noFocus.SetFocus();
    EXPECT_TRUE(DispatchKey(K_TAB));
    EXPECT_TRUE(c.HasFocus());
    noFocus.SetFocus();
    EXPECT_TRUE(DispatchKey(K_SHIFT_TAB));
    EXPECT_TRUE(b.HasFocus());
}

TEST(KeyDispatch, WithoutFocusTheActiveWindowGetsTheKey) {
    HeadlessSession session;
    KeyLog keys;
    LoggingWindow window;
    window.keys = &keys;
    keys.usedBy = "window";
    window.Open();
    // With no focused control, the key goes straight to the open window.
    Ctrl::FocusChanged(nullptr);
    EXPECT_TRUE(DispatchKey(K_CTRL_E));
    EXPECT_EQ(keys.log, (std::vector<std::string>{"window"}));
    window.Close();
}

// [SECTION] Widgets

TEST(EditField, KeysMoveTheCursorAndEnterRunsWhenEnter) {
    EditField f;
    f.SetText("h\xC3\xA9llo");
    f.SelectAll();
    EXPECT_TRUE(f.Key(K_HOME, 1));
    EXPECT_FALSE(f.IsSelection());
    EXPECT_EQ(f.GetCursor(), 0);
    EXPECT_TRUE(f.Key(K_RIGHT, 1));
    EXPECT_TRUE(f.Key(K_RIGHT, 1));
    // The cursor counts bytes: h is 1 byte and e-acute 2, so two Rights from 0 give 3, and End
    // gives 6 for the 6 bytes.
    EXPECT_EQ(f.GetCursor(), 3);  // over the two bytes of e-acute
    EXPECT_TRUE(f.Key(K_END, 0));
    EXPECT_EQ(f.GetCursor(), 6);
    // Enter is not used until WhenEnter is set.
    EXPECT_FALSE(f.Key(K_ENTER, 1));
    int entered = 0;
    f.WhenEnter = [&] { ++entered; };
    EXPECT_TRUE(f.Key(K_ENTER, 1));
    EXPECT_EQ(entered, 1);
}

TEST(EditField, TypingAndPeerEditsRespectReadOnly) {
    EditField f;
    int actions = 0;
    f.WhenAction = [&] { ++actions; };
    f.SetText("ab");
    // SetText fires no action. Typing, Backspace, typing e-acute and the peer's edit each fire
    // one, 4 in all.
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(f.Key('c', 1));
    EXPECT_TRUE(f.Key(K_BACKSPACE, 1));
    // Key code 0xE9 is stored as its two UTF-8 bytes.
    EXPECT_TRUE(f.Key(0xE9, 1));
    EXPECT_EQ(f.GetText(), "ab\xC3\xA9");
    f.PeerEdited("xyz", 1, 1);
    EXPECT_EQ(f.GetText(), "xyz");
    EXPECT_EQ(actions, 4);
    f.SetEditable(false);
    // Once the field is read-only, the peer's edit and typed keys change nothing, fire no action,
    // and the key is not used.
    f.PeerEdited("changed", 0, 0);
    EXPECT_FALSE(f.Key('q', 1));
    EXPECT_EQ(f.GetText(), "xyz");
    EXPECT_EQ(actions, 4);
}

TEST(Widgets, ButtonLabelAndDropList) {
    Button b;
    std::string log;
    b.WhenPush = [&] { log += "push "; };
    b.WhenAction = [&] { log += "action"; };
    b.Press();
    b.Release();
    // Press runs WhenPush, and Release then runs WhenAction.
    EXPECT_EQ(log, "push action");

    Label l;
    l.SetLabel("&Find && replace");
    // A single & marks the access key and is dropped, while && gives one &.
    EXPECT_EQ(l.GetText(), "Find & replace");

    DropList d;
    int actions = 0;
    d.WhenAction = [&] { ++actions; };
    d.Add("exact", "Exact").Add("regex", "Regular expression");
    d.SetData("regex");
    EXPECT_EQ(d.GetIndex(), 1);
    EXPECT_EQ(d.GetData(), "regex");
    // An unknown key selects nothing, so GetData is empty, and SetData never fires WhenAction. A
    // choice made by the peer does fire it.
    d.SetData("none");
    EXPECT_EQ(d.GetData(), "");
    EXPECT_EQ(actions, 0);
    d.PeerChose(0);
    EXPECT_EQ(d.GetData(), "exact");
    EXPECT_EQ(actions, 1);
}

// [SECTION] Windows and loops

TEST(TopWindow, NestedLoopsBreakEachTheirOwn) {
    HeadlessSession session;
    TopWindow main, dialog;
    std::vector<std::string> log;
    // main.Run starts the first modal loop, and this handler sets the one for the dialog before
    // dialog.Execute starts a second loop inside it. The owner is disabled while the dialog runs
    // and enabled again after. Each Break ends only its own loop with its own value.
    session.backend.OnModal([&](TopWindow& w) {
        EXPECT_EQ(&w, &main);
        session.backend.OnModal([&](TopWindow& d) {
            EXPECT_EQ(&d, &dialog);
            EXPECT_FALSE(main.IsEnabled());  // disabled while the dialog runs
            d.Break(7);
        });
        log.push_back("dialog " + std::to_string(dialog.Execute()));
        EXPECT_TRUE(main.IsEnabled());
        EXPECT_FALSE(dialog.IsOpen());
        EXPECT_TRUE(main.InLoop());
        w.Break(9999);
    });
    log.push_back("main " + std::to_string(main.Run()));
    EXPECT_EQ(log, (std::vector<std::string>{"dialog 7", "main 9999"}));
    // Run leaves the window open, and Close closes it.
    EXPECT_TRUE(main.IsOpen());
    EXPECT_EQ(session.backend.Unanswered(), 0);
    main.Close();
    EXPECT_FALSE(main.IsOpen());
}

TEST(KeyDispatch, KeysGoToTheModalWindowNotTheBlockedOne) {
    HeadlessSession session;
    KeyLog keys;
    LoggingWindow main, dialog;
    main.keys = dialog.keys = &keys;
    LoggingCtrl field;
    field.keys = &keys;
    field.name = "main field";
    main.AddChild(&field);
    main.Open();
    field.SetFocus();
    session.backend.OnModal([&](TopWindow& d) {
        // While the dialog runs, the key goes to the dialog window only, not to main's focused
        // field.
        DispatchKey(K_ESCAPE);
        d.Break(0);
    });
    dialog.Execute();
    EXPECT_EQ(keys.log, (std::vector<std::string>{"window"}));
    keys.log.clear();
    DispatchKey(K_ESCAPE);
    // Once the dialog is over, keys start again at main's focused field.
    EXPECT_EQ(keys.log, (std::vector<std::string>{"main field", "window"}));
    main.Close();
}

TEST(TopWindow, CloseEndsTheLoopAndCloseBoxUsesWhenClose) {
    HeadlessSession session;
    TopWindow w;
    session.backend.OnModal([](TopWindow& win) { win.Close(); });
    // Closing a window inside its loop ends Execute with -1.
    EXPECT_EQ(w.Execute(), -1);
    EXPECT_FALSE(w.IsOpen());

    int asked = 0;
    w.WhenClose = [&] { ++asked; };
    w.Open();
    // CloseBox only calls WhenClose when it is set, so the window stays open. Without it, CloseBox
    // closes the window.
    w.CloseBox();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w.IsOpen());
    w.WhenClose = nullptr;
    w.CloseBox();
    EXPECT_FALSE(w.IsOpen());
}

TEST(TopWindow, UnscriptedModalEndsAtOnceAndCounts) {
    HeadlessSession session;
    TopWindow w;
    // No OnModal handler is set, so the loop ends at once with -1 and counts as unanswered.
    EXPECT_EQ(w.Execute(), -1);
    EXPECT_EQ(session.backend.Unanswered(), 1);
}

TEST(TopWindow, WorkAreaComesFromTheBackend) {
    HeadlessSession session;
    session.backend.workArea = {60, 0, 1860, 1050};
    TopWindow w;
    EXPECT_EQ(w.GetWorkArea(), (Rect{60, 0, 1860, 1050}));
}

TEST(TopWindow, OpeningCreatesPeersAndLaterChildrenGetThem) {
    HeadlessSession session;
    TopWindow w;
    EditField a, b;
    w.AddChild(&a);
    // Peers are made only when the window opens. A child added after that gets one at once, and
    // Close takes them away.
    EXPECT_EQ(a.GetPeer(), nullptr);
    w.Open();
    EXPECT_NE(w.GetPeer(), nullptr);
    EXPECT_NE(a.GetPeer(), nullptr);
    w.AddChild(&b);
    EXPECT_NE(b.GetPeer(), nullptr);
    w.Close();
    EXPECT_EQ(a.GetPeer(), nullptr);
}

}  // namespace

TEST(TopWindow, DialogWithoutAPlaceOpensCentredOverItsOwner) {
    HeadlessSession session;
    TopWindow main, placed, unplaced;
    main.SetRect(200, 40, 1520, 850);
    main.Open();
    placed.SetRect(10, 20, 380, 240);
    placed.Open();
    EXPECT_EQ(placed.GetRect(), (Rect{10, 20, 380, 240}));
    placed.Close();
    unplaced.SetRect(0, 0, 380, 240);
    unplaced.Open();
    // The window given 0, 0 as its position is centred over main: x = 200 + (1520 - 380) / 2 = 770
    // and y = 40 + (850 - 240) / 2 = 345. The window given 10, 20 kept its place.
    EXPECT_EQ(unplaced.GetRect(), (Rect{200 + 570, 40 + 305, 380, 240}));
    unplaced.Close();
    main.Close();
}
