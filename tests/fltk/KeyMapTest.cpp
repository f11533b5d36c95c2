// FLTK key events as neutral key codes, and key codes as the shortcuts shown
// beside menu items.
#include <gtest/gtest.h>

#include "ui/fltk/KeyMap.h"

using namespace ui;
using namespace ui::fltk;

namespace {

// The event's initialisers give the key, the modifier state, the typed text and, for releases, a
// trailing true.
struct KeyCase {
    const char* what;
    KeyEvent event;
    dword expected;
};

// A character key gives its typed text decoded from UTF-8, so the 'e' key typing the euro sign
// gives 0x20AC. With Ctrl, the key's letter counts instead of the control byte. Both tab key codes
// with Shift give K_SHIFT_TAB. Releases count only for keys that are not characters, and they
// carry K_KEYUP. Broken or overlong text gives 0.
TEST(FltkKeyMap, TranslatesKeyEvents) {
    const std::vector<KeyCase> cases = {
        {"plain letter", {'a', 0, "a"}, 'a'},
        {"shifted letter is the typed character", {'a', FL_SHIFT, "A"}, 'A'},
        {"umlaut", {0xf6, 0, "\xC3\xB6"}, 0xF6},
        {"euro sign", {'e', 0, "\xE2\x82\xAC"}, 0x20AC},
        {"blank", {' ', 0, " "}, ' '},
        {"Ctrl+F", {'f', FL_CTRL, "\x06"}, K_CTRL_F},
        {"Ctrl+E", {'e', FL_CTRL, "\x05"}, K_CTRL_E},
        {"Ctrl+Shift+F", {'f', FL_CTRL | FL_SHIFT, "\x06"}, K_CTRL | K_SHIFT | K_F},
        {"Alt+1", {'1', FL_ALT, "1"}, K_ALT | (K_DELTA + '1')},
        {"Ctrl+Space", {' ', FL_CTRL, " "}, K_CTRL | K_SPACE},
        {"Tab", {FL_Tab, 0, "\t"}, K_TAB},
        {"Shift+Tab", {FL_Tab, FL_SHIFT, ""}, K_SHIFT_TAB},
        {"Shift+Tab as ISO_Left_Tab", {0xfe20, FL_SHIFT, ""}, K_SHIFT_TAB},
        {"Enter", {FL_Enter, 0, "\r"}, K_ENTER},
        {"keypad Enter", {FL_KP_Enter, 0, "\r"}, K_ENTER},
        {"Escape", {FL_Escape, 0, "\x1b"}, K_ESCAPE},
        {"Delete", {FL_Delete, 0, "\x7f"}, K_DELETE},
        {"Ctrl+Home", {FL_Home, FL_CTRL, ""}, K_CTRL | K_HOME},
        {"F1", {FL_F + 1, 0, ""}, K_F1},
        {"Ctrl+F12", {FL_F + 12, FL_CTRL, ""}, K_CTRL | (K_F1 + 11)},
        {"Shift alone", {FL_Shift_L, FL_SHIFT, ""}, K_SHIFT_KEY},
        {"Ctrl alone", {FL_Control_R, FL_CTRL, ""}, K_CTRL_KEY},
        {"Alt alone", {FL_Alt_L, 0, ""}, K_ALT_KEY},
        {"release of Down", {FL_Down, 0, "", true}, K_KEYUP | K_DOWN},
        {"release of Shift", {FL_Shift_L, 0, "", true}, K_KEYUP | K_SHIFT_KEY},
        {"release of a character key means nothing", {'a', 0, "a", true}, 0},
        {"a key without text or name means nothing", {FL_Print, 0, ""}, 0},
        {"broken text means nothing", {'x', 0, "\xC3"}, 0},
        {"an overlong form means nothing", {'/', 0, "\xC0\xAF"}, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(TranslateKey(c.event), c.expected) << c.what;
}

// A click's state also holds mouse buttons and locks: only Shift, Ctrl and Alt count.
TEST(FltkKeyMap, ModifierBitsOfAnEventState) {
    EXPECT_EQ(ModifierBits(0), 0u);
    // FL_BUTTON1 is dropped, so a shift-click still reports K_SHIFT alone.
    EXPECT_EQ(ModifierBits(FL_SHIFT | FL_BUTTON1), K_SHIFT);
    EXPECT_EQ(ModifierBits(FL_CTRL | FL_NUM_LOCK | FL_CAPS_LOCK), K_CTRL);
    EXPECT_EQ(ModifierBits(FL_SHIFT | FL_CTRL | FL_ALT), K_SHIFT | K_CTRL | K_ALT);
}

TEST(FltkKeyMap, ShortcutsShownBesideMenuItems) {
    // This is the reverse mapping, for menu shortcuts. K_F1 + 4 becomes FL_F + 5 because FLTK
    // counts function keys from FL_F + 1, and a zero key gives no shortcut.
    EXPECT_EQ(KeyToAccelerator(K_CTRL_F), FL_CTRL | 'f');
    EXPECT_EQ(KeyToAccelerator(K_CTRL | K_SHIFT | K_DELETE), FL_CTRL | FL_SHIFT | FL_Delete);
    EXPECT_EQ(KeyToAccelerator(K_F1 + 4), FL_F + 5);
    EXPECT_EQ(KeyToAccelerator(K_ALT | (K_DELTA + '1')), FL_ALT | '1');
    EXPECT_EQ(KeyToAccelerator(0), 0);
}

}  // namespace
