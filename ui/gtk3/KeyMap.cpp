/*
 * Translates GDK key events into the model's key codes, and key codes back into GDK accelerators
 * for menu labels. Both directions share namedKeys and modifiers. TranslateKey tries the F-key
 * range and the table first, then the keyval's Unicode character, and folds Ctrl/Alt letters into
 * the K_DELTA range. KeyToAccelerator strips the modifier and key-up bits, then tries the F keys,
 * the table, the K_DELTA range and plain characters, in that order. Several keyvals share one
 * code, so going back takes the first table row for a code.
 */
#include "ui/gtk3/KeyMap.h"

#include <gdk/gdkkeysyms.h>

namespace ui::gtk3 {

namespace {

struct NamedKey {
    guint keyval;
    dword key;
};

// Searched front to back: for KeyToAccelerator the first row of a code wins, so K_ENTER shows as
// GDK_KEY_Return.
constexpr NamedKey namedKeys[] = {
    {GDK_KEY_BackSpace, K_BACKSPACE},
    {GDK_KEY_Tab, K_TAB},
    {GDK_KEY_ISO_Left_Tab, K_TAB},
    {GDK_KEY_KP_Tab, K_TAB},
    {GDK_KEY_Return, K_ENTER},
    {GDK_KEY_KP_Enter, K_ENTER},
    {GDK_KEY_ISO_Enter, K_ENTER},
    {GDK_KEY_Escape, K_ESCAPE},
    {GDK_KEY_Delete, K_DELETE},
    {GDK_KEY_KP_Delete, K_DELETE},
    {GDK_KEY_Page_Up, K_PAGEUP},
    {GDK_KEY_KP_Page_Up, K_PAGEUP},
    {GDK_KEY_Page_Down, K_PAGEDOWN},
    {GDK_KEY_KP_Page_Down, K_PAGEDOWN},
    {GDK_KEY_End, K_END},
    {GDK_KEY_KP_End, K_END},
    {GDK_KEY_Home, K_HOME},
    {GDK_KEY_KP_Home, K_HOME},
    {GDK_KEY_Left, K_LEFT},
    {GDK_KEY_KP_Left, K_LEFT},
    {GDK_KEY_Up, K_UP},
    {GDK_KEY_KP_Up, K_UP},
    {GDK_KEY_Right, K_RIGHT},
    {GDK_KEY_KP_Right, K_RIGHT},
    {GDK_KEY_Down, K_DOWN},
    {GDK_KEY_KP_Down, K_DOWN},
    {GDK_KEY_Insert, K_INSERT},
    {GDK_KEY_KP_Insert, K_INSERT},
    {GDK_KEY_Shift_L, K_SHIFT_KEY},
    {GDK_KEY_Shift_R, K_SHIFT_KEY},
    {GDK_KEY_Control_L, K_CTRL_KEY},
    {GDK_KEY_Control_R, K_CTRL_KEY},
    {GDK_KEY_Alt_L, K_ALT_KEY},
    {GDK_KEY_Alt_R, K_ALT_KEY},
    {GDK_KEY_Meta_L, K_ALT_KEY},
    {GDK_KEY_Meta_R, K_ALT_KEY},
};

dword NamedKeyCode(guint keyval) {
    // Computed by offset over both ranges, for example GDK_KEY_F3 gives K_F1 + 2.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return K_F1 + (keyval - GDK_KEY_F1);
    for (const NamedKey& k : namedKeys)
        if (k.keyval == keyval)
            return k.key;
    // 0 means unnamed, and TranslateKey then falls back to the keyval's character.
    return 0;
}

// The GDK state bit of each modifier, read one way for events and the other for accelerators.
struct Modifier {
    guint mask;
    dword bit;
};

// ModifierBits reads masks into bits and KeyToAccelerator turns bits back into masks. Only Shift,
// Ctrl and Mod1 (as Alt) are carried.
constexpr Modifier modifiers[] = {{GDK_SHIFT_MASK, K_SHIFT}, {GDK_CONTROL_MASK, K_CTRL}, {GDK_MOD1_MASK, K_ALT}};

bool IsModifierKey(dword key) { return key == K_SHIFT_KEY || key == K_CTRL_KEY || key == K_ALT_KEY; }

}  // namespace

dword ModifierBits(guint state) {
    dword bits = 0;
    for (const Modifier& m : modifiers)
        if (state & m.mask)
            bits |= m.bit;
    return bits;
}

dword TranslateKey(guint keyval, guint state, bool release) {
    dword mods = ModifierBits(state);
    if (dword named = NamedKeyCode(keyval)) {
        // A modifier key reports only its own code, without the modifier bits its event state may
        // already hold.
        if (IsModifierKey(named))
            return release ? K_KEYUP | named : named;
        // Named keys report their releases as well, marked with K_KEYUP.
        return (release ? K_KEYUP : 0) | named | mods;
    }
    gunichar ch = gdk_keyval_to_unicode(keyval);
    // This also drops keyvals with no character, for which gdk_keyval_to_unicode gives 0.
    if (ch < 0x20 || ch == 0x7F)
        return 0;
    // Shift alone does not divert here: Shift+a arrives as 'A' with no modifier bits.
    if (!(mods & (K_CTRL | K_ALT))) {
        if (release)
            return 0;  // releases of character keys are not reported
        return ch;
    }
    // With Ctrl or Alt: letters and digits (and other ASCII) as K_DELTA + the upper-case code.
    if (ch < 0x80) {
        // Ctrl+a gives 'a', folded to 'A', which yields K_DELTA + 'A' | K_CTRL.
        dword code = (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
        return (release ? K_KEYUP : 0) | (K_DELTA + code) | mods;
    }
    return release ? 0 : ch | mods;
}

bool KeyToAccelerator(dword key, guint& keyval, GdkModifierType& mods) {
    guint state = 0;
    for (const Modifier& m : modifiers)
        if (key & m.bit)
            state |= m.mask;
    mods = GdkModifierType(state);
    // The modifier and key-up bits are dropped so that only the key itself is matched below.
    dword code = key & ~(K_MODIFIERS | K_KEYUP);
    if (code >= K_F1 && code < K_F1 + 12) {
        keyval = GDK_KEY_F1 + (code - K_F1);
        return true;
    }
    for (const NamedKey& k : namedKeys)
        if (k.key == code && !IsModifierKey(code)) {
            keyval = k.keyval;
            return true;
        }
    // The bound 0x80 matches the ASCII range TranslateKey folds into K_DELTA.
    if (code > K_DELTA && code < K_DELTA + 0x80) {
        keyval = gdk_unicode_to_keyval(code - K_DELTA);
        return true;
    }
    // Tried after the table, so named codes are matched there before this range.
    if (code > 0 && code < K_DELTA) {
        keyval = gdk_unicode_to_keyval(code);
        return true;
    }
    return false;
}

}  // namespace ui::gtk3
