// The X11 backend's text conversions: labels, and the text the grid canvas hands to Xft.
#include <gtest/gtest.h>

#include "ui/fltk/FltkText.h"

using namespace ui::fltk;

namespace {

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

TEST(FltkCanvasText, CutAfterTheVisibleCharacters) {
    EXPECT_EQ(TextForDrawing("\xC3\xB6\xC3\xB6\xC3\xB6", 2), "\xC3\xB6\xC3\xB6");
    EXPECT_EQ(TextForDrawing("abc", 0), "");
    EXPECT_EQ(TextForDrawing(std::string(100000, 'x'), 10).size(), 10u);
}

// '@' would draw a symbol and '&' underline the next letter.
TEST(FltkLabelText, MarkCharactersDoubled) {
    EXPECT_EQ(EscapeLabel("Save as"), "Save as");
    EXPECT_EQ(EscapeLabel("a@b & c"), "a@@b && c");
    EXPECT_EQ(EscapeLabel("@@&"), "@@@@&&");
    EXPECT_EQ(EscapeLabel(""), "");
}

}  // namespace
