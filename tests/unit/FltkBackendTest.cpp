// The X11 build's pure helpers: key translation, shortcut labels, chooser
// filters and preset paths, and the text the grid canvas hands to Xft.
#if __has_include(<FL/Enumerations.H>)
#include <gtest/gtest.h>

#include "ui/fltk/ChooserFilter.h"
#include "ui/fltk/DrawText.h"
#include "ui/fltk/KeyMap.h"

using namespace ui;
using namespace ui::fltk;

namespace {

// One row of the translation table: a label printed on failure, the toolkit event, and the code
// TranslateKey must return, where 0 means the event is ignored.
struct KeyCase {
    const char* what;
    KeyEvent event;
    dword expected;
};

// For printable keys the event's text decides the result, not the key symbol: a shifted letter and
// a character whose text differs from its key come back as the text's code point. Ctrl chords,
// named keys and lone modifiers map to K_ codes with K_CTRL, K_SHIFT and K_ALT or-ed in. A release
// yields K_KEYUP only for named keys and modifiers, never for a character key.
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
    };
    // The label is streamed into each failure so the failing row is named.
    for (const KeyCase& c : cases)
        EXPECT_EQ(TranslateKey(c.event), c.expected) << c.what;
}

// ToFlShortcut goes the other way, for labels beside menu items: Ctrl+F comes back with a
// lower-case letter, K_F1 + 4 becomes FL_F + 5 because toolkit function keys count from 1, and 0
// stays 0 for an item with no shortcut.
TEST(FltkKeyMap, ShortcutsShownBesideMenuItems) {
    EXPECT_EQ(ToFlShortcut(K_CTRL_F), FL_CTRL | 'f');
    EXPECT_EQ(ToFlShortcut(K_CTRL | K_SHIFT | K_DELETE), FL_CTRL | FL_SHIFT | FL_Delete);
    EXPECT_EQ(ToFlShortcut(K_F1 + 4), FL_F + 5);
    EXPECT_EQ(ToFlShortcut(K_ALT | (K_DELTA + '1')), FL_ALT | '1');
    EXPECT_EQ(ToFlShortcut(0), 0);
}

// ChooserFilter writes each type as "name (patterns)" with a tab between types. Patterns split on
// commas and semicolons and are trimmed of blanks. Several patterns are wrapped in braces, and
// none left gives "*". A tab inside a name becomes a space, parentheses in a name become brackets,
// and an empty list gives an empty string.
TEST(FltkChooser, FilterFromTypes) {
    struct Case {
        std::vector<FileSel::FileType> types;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"Language Files", "*.tr"}}, "Language Files (*.tr)"},
        {{{"Text", " *.txt"}}, "Text (*.txt)"},
        {{{"Text", "*.txt, *.text;*.csv"}}, "Text ({*.txt,*.text,*.csv})"},
        {{{"Anything", " ,; "}}, "Anything (*)"},
        {{{"Tab\tin name", "*.tr"}, {"All", "*"}}, "Tab in name (*.tr)\tAll (*)"},
        {{{"Lists (old)", "*.lst"}}, "Lists [old] (*.lst)"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooserFilter(c.types), c.expected);
}

// PresetPath joins a relative name to the folder with exactly one slash and keeps an absolute name
// as it is. When the folder or the name is empty, the name comes back unchanged.
TEST(FltkChooser, PresetIsAbsolute) {
    EXPECT_EQ(PresetPath("/home/tr", "de-DE.UTF-8.tr"), "/home/tr/de-DE.UTF-8.tr");
    EXPECT_EQ(PresetPath("/home/tr/", "x.tr"), "/home/tr/x.tr");
    EXPECT_EQ(PresetPath("/home/tr", "/elsewhere/x.tr"), "/elsewhere/x.tr");
    EXPECT_EQ(PresetPath("", "x.tr"), "x.tr");
    EXPECT_EQ(PresetPath("/home/tr", ""), "");
}

TEST(FltkCanvasText, ControlBytesAndBrokenUtf8) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"tab\there\nand\x01", "tab here and "},
        {"del\x7f", "del "},
        {"\xC3\xB6\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xB6\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"cut \xE2\x82", "cut ??"},
        {"lone \x80 byte", "lone ? byte"},
        {"overlong \xC0\xAF", "overlong ??"},
        {"surrogate \xED\xA0\x80", "surrogate ???"},
        {"beyond \xF4\x90\x80\x80", "beyond ????"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextForDrawing(c.in), c.out) << c.in;
}

// The optional second argument counts characters, not bytes: a limit of 2 on three two-byte
// characters keeps 4 bytes, a limit of 0 gives an empty string, and a 100000-byte input comes back
// 10 bytes long.
TEST(FltkCanvasText, CutAfterTheVisibleCharacters) {
    EXPECT_EQ(TextForDrawing("\xC3\xB6\xC3\xB6\xC3\xB6", 2), "\xC3\xB6\xC3\xB6");
    EXPECT_EQ(TextForDrawing("abc", 0), "");
    EXPECT_EQ(TextForDrawing(std::string(100000, 'x'), 10).size(), 10u);
}

}  // namespace
#endif
