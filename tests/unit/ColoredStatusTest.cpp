#include "lexquill/ColoredStatus.h"

#include <gtest/gtest.h>

#include <vector>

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

class RecordingCanvas : public ui::Canvas {
public:
    std::vector<ui::Color> fills;
    std::vector<std::string> texts;
    int calls = 0;
    void FillRect(const ui::Rect&, ui::Color c) override { ++calls, fills.push_back(c); }
    void DrawLine(int, int, int, int, ui::Color) override { ++calls; }
    void DrawText(int, int, const std::string& text, ui::Color, const ui::Rect&, bool) override {
        ++calls, texts.push_back(text);
    }
    int GetTextWidth(const std::string& text, bool) override { return 7 * (int)text.size(); }
    int GetFontHeight() override { return 14; }
    void DrawImage(int, int, const ui::Image&) override { ++calls; }
    void DrawFocusRect(const ui::Rect&) override { ++calls; }
};

TEST(ColoredStatusPaint, ContentColourReplacesEveryStateBackground) {
    const ui::dword states[] = {0, ui::GD_CURSOR | ui::GD_FOCUS, ui::GD_SELECT, ui::GD_EVEN};
    for (ui::dword style : states) {
        RecordingCanvas canvas;
        ColoredStatus display;
        ui::Color fg{10, 20, 30}, bg{0, 0, 128};
        display.Paint(canvas, 0, 0, 200, 26, "Hello %s", style, fg, bg, false, 0, 0);
        EXPECT_EQ(bg, kPlaceholder) << style;
        EXPECT_EQ(fg, (ui::Color{10, 20, 30})) << "the text colour stays the grid's";
        ASSERT_FALSE(canvas.fills.empty()) << style;
        EXPECT_EQ(canvas.fills.front(), kPlaceholder);
        EXPECT_EQ(canvas.texts, std::vector<std::string>{"Hello %s"});
    }
}

TEST(ColoredStatusPaint, BlankCellIsLeftToTheGridsBackground) {
    RecordingCanvas canvas;
    ColoredStatus display;
    ui::Color fg{10, 20, 30}, bg{0, 0, 128};
    display.Paint(canvas, 0, 0, 200, 26, " \t ", ui::GD_CURSOR, fg, bg, false, 0, 0);
    EXPECT_EQ(canvas.calls, 0);
    EXPECT_EQ(bg, (ui::Color{0, 0, 128}));
}

}  // namespace
