/*
 * Turns a key code into a menu label such as "Ctrl+Shift+F5". The modifier bits become prefixes in
 * the fixed order Ctrl, Alt, Shift. BaseKeyName names what is left, and the result is copied into
 * the caller's buffer.
 */
#include "ui/Keys.h"

#include <cstdio>
#include <string>

namespace ui {

namespace {
std::string BaseKeyName(dword k) {
    switch (k) {
    case K_BACKSPACE: return "Backspace";
    case K_TAB: return "Tab";
    case K_ENTER: return "Enter";
    case K_ESCAPE: return "Esc";
    case K_SPACE: return "Space";
    case K_DELETE: return "Delete";
    case K_PAGEUP: return "PageUp";
    case K_PAGEDOWN: return "PageDown";
    case K_END: return "End";
    case K_HOME: return "Home";
    case K_LEFT: return "Left";
    case K_UP: return "Up";
    case K_RIGHT: return "Right";
    case K_DOWN: return "Down";
    case K_INSERT: return "Insert";
    default: break;
    }
    // Function keys: K_F1 + 0 through K_F1 + 11 give "F1" to "F12"; for example K_F1 + 4 gives
    // "F5".
    if (k >= K_F1 && k < K_F1 + 12)
        return "F" + std::to_string(k - K_F1 + 1);
    // Other ids below 0x80 show as their ASCII character, so the base of K_CTRL_C (K_C) gives "C".
    if (k > K_DELTA && k < K_DELTA + 0x80)
        return std::string(1, (char)(k - K_DELTA));
    // A plain printable ASCII character names itself. Space, control characters and anything from
    // 0x80 up fall through to "?".
    if (k < 0x80 && k > ' ')
        return std::string(1, (char)k);
    return "?";
}
}  // namespace

const char* KeyName(dword key, char* buf, int size) {
    if (!buf || size <= 0)
        return "";
    std::string name;
    if (key & K_CTRL)
        name += "Ctrl+";
    if (key & K_ALT)
        name += "Alt+";
    if (key & K_SHIFT)
        name += "Shift+";
    // Clearing K_KEYUP names a key release the same as its press.
    name += BaseKeyName(key & ~(K_MODIFIERS | K_KEYUP));
    // snprintf cuts the name to size - 1 bytes and terminates it; the check above guarantees size
    // > 0.
    std::snprintf(buf, (size_t)size, "%s", name.c_str());
    return buf;
}

}  // namespace ui
