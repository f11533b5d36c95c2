#include "lexquill/ColoredStatus.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/TestCanvas.h"

namespace {

struct ColourCase {
    const char* text;
    ui::Color colour;
};

const ui::Color kTilde{250, 250, 36};
const ui::Color kVerticalOrBell{220, 240, 240};
const ui::Color kTab{182, 255, 162};
const ui::Color kNewline{182, 255, 163};
const ui::Color kPlaceholder{253, 201, 244};
const ui::Color kPlain{254, 254, 254};

TEST(MasterColour, FirstMarkerInTableOrderDecides) {
    const std::vector<ColourCase> cases = {
        {"a~b", kTilde},       // a tilde that is no blank marker still counts
        {"~", kTilde},         // a single marked blank is not blank
        {"%s and ~", kTilde},  // the tilde wins wherever it stands
        {"%d~", kTilde},
        {"beep\\a", kVerticalOrBell},
        {"tab\\v\\n", kVerticalOrBell},
        {"a\\tb\\nc", kTab},  // backslash-t before backslash-n in the table
        {"line\\n", kNewline},
        {"esc\\\\n", kNewline},  // an escaped backslash followed by n still holds the pair
        {"Total: %d", kPlaceholder},
        {"Name %s", kPlaceholder},
        {"100%%d", kPlaceholder},
        {"Total: %D", kPlain},  // bytes compare exactly
        {"Name %S", kPlain},
        {"real\ttab", kPlain},  // a tab byte is not the pair backslash-t
        {"Hello", kPlain},
        {"  padded  ", kPlain},
        {"\\", kPlain},
    };
    for (const ColourCase& c : cases) {
        ui::Color colour;
        EXPECT_TRUE(MasterColour(c.text, colour)) << c.text;
        EXPECT_EQ(colour, c.colour) << c.text;
    }
}

TEST(MasterColour, BlankTextsGetNoColour) {
    for (const char* text : {"", " ", "\t\r\n", " \v\f "}) {
        ui::Color colour{1, 2, 3};
        EXPECT_FALSE(MasterColour(text, colour)) << '"' << text << '"';
        EXPECT_EQ(colour, (ui::Color{1, 2, 3}));
    }
}

// The grid passes the cell's state as its background: plain, or the cursor's
// with and without the focus.
TEST(ColoredStatusPaint, ContentColourReplacesEveryStateBackground) {
    const ui::Color backgrounds[] = {ui::GridCtrl::PlainBackground, {182, 214, 250}, {222, 226, 232}, {0, 0, 128}};
    for (ui::Color bg : backgrounds) {
        TestCanvas canvas;
        ColoredStatus display;
        display.Paint(canvas, 0, 0, 200, 26, "Hello %s", {10, 20, 30}, bg);
        ASSERT_EQ(canvas.fills.size(), 1u);
        EXPECT_EQ(canvas.fills[0].color, kPlaceholder);
        ASSERT_EQ(canvas.texts.size(), 1u);
        EXPECT_EQ(canvas.texts[0].text, "Hello %s");
        EXPECT_EQ(canvas.texts[0].color, (ui::Color{10, 20, 30})) << "the text colour stays the grid's";
    }
}

TEST(ColoredStatusPaint, BlankCellIsLeftToTheGridsBackground) {
    TestCanvas canvas;
    ColoredStatus display;
    display.Paint(canvas, 0, 0, 200, 26, " \t ", {10, 20, 30}, {0, 0, 128});
    EXPECT_TRUE(canvas.IsBlank());
}

}  // namespace
