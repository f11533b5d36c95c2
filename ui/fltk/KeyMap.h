// FLTK key events as the neutral key codes of ui/Keys.h, and key codes as the
// shortcuts FLTK shows beside menu items. Header-only and free of FLTK calls
// (only its key constants), so tests check it without a display.
#pragma once
#include <FL/Enumerations.H>

#include <string>

#include "base/Utf8.h"
#include "ui/Keys.h"

namespace ui::fltk {

// What FLTK tells about one key event.
struct KeyEvent {
    int key = 0;       // Fl::event_key()
    int state = 0;     // Fl::event_state()
    std::string text;  // Fl::event_text(): the typed UTF-8 text, if any
    bool up = false;   // FL_KEYUP
};

// The first character of typed text, 0 when it is not well-formed UTF-8 or
// beyond the range of key codes.
inline dword DecodeFirstChar(const std::string& s) {
    base::Utf8Char ch = base::DecodeUtf8(s, 0);
    return ch.length > 0 && ch.code < K_DELTA ? ch.code : 0;
}

// The FLTK state bit of each modifier, read one way for events and the other for shortcuts.
struct Modifier {
    int mask;
    dword bit;
};

inline constexpr Modifier modifiers[] = {{FL_SHIFT, K_SHIFT}, {FL_CTRL, K_CTRL}, {FL_ALT, K_ALT}};

// The modifier bits (K_SHIFT, K_CTRL, K_ALT) of an FLTK event's state.
inline dword ModifierBits(int state) {
    dword bits = 0;
    for (const Modifier& m : modifiers)
        if (state & m.mask)
            bits |= m.bit;
    return bits;
}

// The code of a key that is not a plain character, 0 for other keys.
inline dword SpecialKeyCode(int key) {
    switch (key) {
    case FL_BackSpace: return K_BACKSPACE;
    case FL_Tab:
    case 0xfe20: return K_TAB;  // 0xfe20: ISO_Left_Tab, what X sends for Shift+Tab
    case FL_Enter:
    case FL_KP_Enter: return K_ENTER;
    case FL_Escape: return K_ESCAPE;
    case FL_Delete: return K_DELETE;
    case FL_Page_Up: return K_PAGEUP;
    case FL_Page_Down: return K_PAGEDOWN;
    case FL_End: return K_END;
    case FL_Home: return K_HOME;
    case FL_Left: return K_LEFT;
    case FL_Up: return K_UP;
    case FL_Right: return K_RIGHT;
    case FL_Down: return K_DOWN;
    case FL_Insert: return K_INSERT;
    default: break;
    }
    if (key >= FL_F + 1 && key <= FL_F + 12)
        return K_F1 + (key - FL_F - 1);
    return 0;
}

inline dword ModifierKeyCode(int key) {
    switch (key) {
    case FL_Shift_L:
    case FL_Shift_R: return K_SHIFT_KEY;
    case FL_Control_L:
    case FL_Control_R: return K_CTRL_KEY;
    case FL_Alt_L:
    case FL_Alt_R: return K_ALT_KEY;
    default: return 0;
    }
}

// 0 when the event means nothing to the editor (for instance the release of a
// character key).
inline dword TranslateKey(const KeyEvent& e) {
    dword up = e.up ? K_KEYUP : 0;
    if (dword m = ModifierKeyCode(e.key))
        return up | m;
    dword mods = ModifierBits(e.state);
    if (dword special = SpecialKeyCode(e.key))
        return up | mods | special;
    if (e.up)
        return 0;
    bool command = (mods & (K_CTRL | K_ALT)) != 0;
    if (!command) {
        dword ch = DecodeFirstChar(e.text);
        if (ch >= 0x20 && ch != 0x7F)
            return ch;
        return 0;
    }
    if (e.key == ' ')
        return mods | K_SPACE;
    if (e.key > ' ' && e.key < 0x7F) {
        int c = e.key >= 'a' && e.key <= 'z' ? e.key - 'a' + 'A' : e.key;
        return mods | (K_DELTA + (dword)c);
    }
    return 0;
}

// The FLTK shortcut value that shows a key beside a menu item ("Ctrl+F"); 0 when FLTK has no name for it.
inline int KeyToAccelerator(dword key) {
    int mods = 0;
    for (const Modifier& m : modifiers)
        if (key & m.bit)
            mods |= m.mask;
    dword code = key & ~(K_MODIFIERS | K_KEYUP);
    if (code < K_DELTA)
        return code ? mods | (int)code : 0;
    if (code >= K_F1 && code < K_F1 + 12)
        return mods | (FL_F + 1 + (int)(code - K_F1));
    static const int specials[] = {FL_BackSpace, FL_Tab,  FL_Enter, FL_Escape, FL_Delete, FL_Page_Up, FL_Page_Down,
                                   FL_End,       FL_Home, FL_Left,  FL_Up,     FL_Right,  FL_Down,    FL_Insert};
    for (int special : specials)
        if (SpecialKeyCode(special) == code)
            return mods | special;
    if (code == K_SPACE)
        return mods | ' ';
    dword ascii = code - K_DELTA;
    if (ascii > ' ' && ascii < 0x7F)
        return mods | (ascii >= 'A' && ascii <= 'Z' ? (int)(ascii - 'A' + 'a') : (int)ascii);
    return 0;
}

}  // namespace ui::fltk
