// GDK key events as neutral key codes, and key codes as menu accelerators.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "ui/gtk3/KeyMap.h"

using namespace ui;
using ui::gtk3::KeyToAccelerator;
using ui::gtk3::ModifierBits;
using ui::gtk3::TranslateKey;

namespace {

// One GDK event (keyval, modifier state, press or release) and the key code TranslateKey must
// return for it, where 0 means no code.
struct KeyCase {
    const char* what;
    guint keyval;
    guint state;
    bool release;
    dword expected;
};

// A typed character comes back as its code point with no modifier bits, so shifted A is 'A' and
// e-acute is 0xE9. With Ctrl or Alt the key becomes modifier bits plus a key code, and a digit is
// K_DELTA plus the digit. Keypad keys give the codes of the main keys. A modifier key alone gives
// its own code without its own state bit. A release adds K_KEYUP, but a release of a plain typed
// letter gives 0.
const KeyCase keyCases[] = {
    {"typed letter", GDK_KEY_a, 0, false, 'a'},
    {"shifted letter is the character", GDK_KEY_A, GDK_SHIFT_MASK, false, 'A'},
    {"non-ASCII character", GDK_KEY_eacute, 0, false, 0xE9},
    {"space is a typed blank", GDK_KEY_space, 0, false, ' '},
    {"Ctrl+E", GDK_KEY_e, GDK_CONTROL_MASK, false, K_CTRL_E},
    {"Ctrl+Shift+F", GDK_KEY_F, GDK_CONTROL_MASK | GDK_SHIFT_MASK, false, K_CTRL | K_SHIFT | K_F},
    {"Alt+digit", GDK_KEY_1, GDK_MOD1_MASK, false, K_ALT | (K_DELTA + '1')},
    {"Enter", GDK_KEY_Return, 0, false, K_ENTER},
    {"keypad Enter", GDK_KEY_KP_Enter, 0, false, K_ENTER},
    {"Shift+Tab arrives as ISO_Left_Tab", GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK, false, K_SHIFT_TAB},
    {"Escape", GDK_KEY_Escape, 0, false, K_ESCAPE},
    {"Shift+Up", GDK_KEY_Up, GDK_SHIFT_MASK, false, K_SHIFT | K_UP},
    {"keypad Page Down", GDK_KEY_KP_Page_Down, 0, false, K_PAGEDOWN},
    {"F5", GDK_KEY_F5, 0, false, K_F1 + 4},
    {"Shift alone", GDK_KEY_Shift_L, 0, false, K_SHIFT_KEY},
    {"Ctrl alone, with its own bit already set", GDK_KEY_Control_R, GDK_CONTROL_MASK, false, K_CTRL_KEY},
    {"release of Ctrl", GDK_KEY_Control_L, GDK_CONTROL_MASK, true, K_KEYUP | K_CTRL_KEY},
    {"release of Delete", GDK_KEY_Delete, 0, true, K_KEYUP | K_DELETE},
    {"release of Ctrl+E", GDK_KEY_e, GDK_CONTROL_MASK, true, K_KEYUP | K_CTRL_E},
    {"release of a typed letter is not reported", GDK_KEY_a, 0, true, 0},
    {"a key without a code", GDK_KEY_VoidSymbol, 0, false, 0},
};

}  // namespace

// Each case is named by its what text when it fails.
TEST(Gtk3KeyMap, KeyEventsBecomeKeyCodes) {
    for (const KeyCase& c : keyCases)
        EXPECT_EQ(TranslateKey(c.keyval, c.state, c.release), c.expected) << c.what;
}

// Round trip: KeyToAccelerator gives a keyval and a GDK modifier mask, and TranslateKey of that
// pair must give back the same code. The list covers Ctrl, Ctrl+Shift and Alt combinations and a
// function key.
TEST(Gtk3KeyMap, AcceleratorsTranslateBackToTheirKeys) {
    for (dword key : {K_CTRL_F, K_CTRL_E, K_CTRL | K_SHIFT | K_A, K_F1 + 2, K_CTRL | K_DELETE, K_ALT | K_ENTER}) {
        guint keyval = 0;
        GdkModifierType mods{};
        ASSERT_TRUE(KeyToAccelerator(key, keyval, mods)) << key;
        EXPECT_EQ(TranslateKey(keyval, mods, false), key) << key;
    }
}

// A modifier key on its own has no accelerator, so KeyToAccelerator returns false for it.
TEST(Gtk3KeyMap, ModifierKeysAloneAreNoAccelerators) {
    guint keyval = 0;
    GdkModifierType mods{};
    EXPECT_FALSE(KeyToAccelerator(K_SHIFT_KEY, keyval, mods));
}

// A click's state also holds mouse buttons and locks: only Shift, Ctrl and Alt count.
TEST(Gtk3KeyMap, ModifierBitsOfAnEventState) {
    EXPECT_EQ(ModifierBits(0), 0u);
    // The button bit is dropped.
    EXPECT_EQ(ModifierBits(GDK_SHIFT_MASK | GDK_BUTTON1_MASK), K_SHIFT);
    // Num Lock (MOD2) and Caps Lock are dropped, leaving Ctrl.
    EXPECT_EQ(ModifierBits(GDK_CONTROL_MASK | GDK_MOD2_MASK | GDK_LOCK_MASK), K_CTRL);
    // MOD1 is Alt.
    EXPECT_EQ(ModifierBits(GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK), K_SHIFT | K_CTRL | K_ALT);
}
