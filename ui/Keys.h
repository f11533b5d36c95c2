// Neutral key codes. Backends translate toolkit key events into these.
// A typed character is its Unicode code point (below K_DELTA); every other key
// is K_DELTA + an id, combined with the modifier bits.
#pragma once
#include <cstdint>
#include <string>

namespace ui {

using dword = uint32_t;

constexpr dword K_DELTA = 0x100000;
constexpr dword K_SHIFT = 0x1000000;
constexpr dword K_CTRL = 0x2000000;
constexpr dword K_ALT = 0x4000000;
constexpr dword K_KEYUP = 0x8000000;  // release of a key that is not a plain character
constexpr dword K_MODIFIERS = K_SHIFT | K_CTRL | K_ALT;

constexpr dword K_BACKSPACE = K_DELTA + 0x08;
constexpr dword K_TAB = K_DELTA + 0x09;
constexpr dword K_ENTER = K_DELTA + 0x0D;
constexpr dword K_ESCAPE = K_DELTA + 0x1B;
constexpr dword K_SPACE = K_DELTA + 0x20;
constexpr dword K_DELETE = K_DELTA + 0x7F;
constexpr dword K_PAGEUP = K_DELTA + 0x100;
constexpr dword K_PAGEDOWN = K_DELTA + 0x101;
constexpr dword K_END = K_DELTA + 0x102;
constexpr dword K_HOME = K_DELTA + 0x103;
constexpr dword K_LEFT = K_DELTA + 0x104;
constexpr dword K_UP = K_DELTA + 0x105;
constexpr dword K_RIGHT = K_DELTA + 0x106;
constexpr dword K_DOWN = K_DELTA + 0x107;
constexpr dword K_INSERT = K_DELTA + 0x108;
constexpr dword K_SHIFT_KEY = K_DELTA + 0x110;  // Shift pressed alone
constexpr dword K_CTRL_KEY = K_DELTA + 0x111;
constexpr dword K_ALT_KEY = K_DELTA + 0x112;
constexpr dword K_F1 = K_DELTA + 0x120;  // K_F1 + 0 .. K_F1 + 11
// Letter and digit keys pressed with a modifier: K_DELTA + the upper-case ASCII code.
constexpr dword K_A = K_DELTA + 'A';
constexpr dword K_C = K_DELTA + 'C';
constexpr dword K_E = K_DELTA + 'E';
constexpr dword K_F = K_DELTA + 'F';
constexpr dword K_V = K_DELTA + 'V';
constexpr dword K_X = K_DELTA + 'X';
constexpr dword K_CTRL_A = K_CTRL | K_A;
constexpr dword K_CTRL_C = K_CTRL | K_C;
constexpr dword K_CTRL_E = K_CTRL | K_E;
constexpr dword K_CTRL_F = K_CTRL | K_F;
constexpr dword K_CTRL_V = K_CTRL | K_V;
constexpr dword K_CTRL_X = K_CTRL | K_X;
constexpr dword K_SHIFT_TAB = K_SHIFT | K_TAB;

// A typed character (a code point without modifiers, not a control character),
// and its UTF-8 text.
bool IsTypedChar(dword key);
std::string TypedCharText(dword key);

// "Ctrl+F" and the like, for menus.
const char* KeyName(dword key, char* buf, int size);

}  // namespace ui
