// Text handed from the model to GTK: drawable text, markup, file-type masks, offsets.
#include <gtest/gtest.h>

#include "ui/gtk3/GtkText.h"

using namespace ui::gtk3;

namespace {

// Each case is one input with what DisplayableText must give for it (displayable) and what
// ValidUtf8 must give (valid).
struct TextCase {
    const char* what;
    std::string in, displayable, valid;
};

// As the table shows, DisplayableText turns tab, line feed, 0x7F and NUL into blanks, while
// ValidUtf8 keeps tab, line feed and 0x7F and blanks only the NUL. Both put U+FFFD (bytes EF BF
// BD) in place of a bad byte or a cut sequence.
const TextCase textCases[] = {
    {"plain text stays", "Hello ~world", "Hello ~world", "Hello ~world"},
    {"control bytes become blanks", "a\tb\nc\x7f", "a b c ", "a\tb\nc\x7f"},
    {"an invalid byte becomes U+FFFD", "bad\xffgood", "bad\xEF\xBF\xBDgood", "bad\xEF\xBF\xBDgood"},
    {"a cut multi-byte character", "caf\xc3", "caf\xEF\xBF\xBD", "caf\xEF\xBF\xBD"},
    {"an embedded NUL", std::string("x\0y", 3), "x y", "x y"},
    {"multi-byte characters stay", "\xc3\xa9\xe2\x82\xac", "\xc3\xa9\xe2\x82\xac", "\xc3\xa9\xe2\x82\xac"},
};

}  // namespace

TEST(GtkText, TextForPangoAndGtk) {
    for (const TextCase& c : textCases) {
        EXPECT_EQ(DisplayableText(c.in), c.displayable) << c.what;
        EXPECT_EQ(ValidUtf8(c.in), c.valid) << c.what;
    }
}

TEST(GtkText, ParagraphMarkupEscapesEveryRun) {
    // Every run is escaped for markup, and the run flagged true is wrapped in bold tags.
    ui::Paragraph paragraph{{"File <a> & \"b\"", false}, {"QUIT!", true}};
    EXPECT_EQ(ParagraphMarkup(paragraph), "File &lt;a&gt; &amp; &quot;b&quot;<b>QUIT!</b>");
}

TEST(GtkText, OffsetsBetweenBytesAndCharacters) {
    // The text is 7 bytes and 4 characters: a at byte 0, e-acute at 1 and 2, euro at 3 to 5, b at
    // 6.
    const std::string text = "a\xc3\xa9\xe2\x82\xac"
                             "b";  // a, e-acute (2 bytes), euro (3 bytes), b
    EXPECT_EQ(CharOffset(text, 0), 0);
    // Byte 3 begins the euro sign, which is character 2.
    EXPECT_EQ(CharOffset(text, 3), 2);
    EXPECT_EQ(CharOffset(text, 7), 4);
    // Offsets past the end stop at the end: 4 characters, or 7 bytes.
    EXPECT_EQ(CharOffset(text, 99), 4);
    EXPECT_EQ(ByteOffset(text, 2), 3);
    EXPECT_EQ(ByteOffset(text, 3), 6);
    EXPECT_EQ(ByteOffset(text, 99), 7);
}
