/*
 * Checks the UTF-8 helpers against tables: DecodeUtf8 reads one character at a byte offset and
 * reports length 0 for anything not well-formed, EncodeUtf8 turns a code point into bytes, and
 * Utf8CharStart and Utf8NextCharStart move between character starts. A round trip over the whole
 * code space ties the encoder and the decoder together.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Utf8.h"

using namespace base;

namespace {

TEST(Utf8, DecodesOneCharacterOrNothing) {
    struct Case {
        const char* what;
        std::string bytes;
        char32_t code;
        int length;  // 0: not well-formed
    };
    // The euro sign shows the arithmetic: E2 gives 0x2, and the continuations 82 and AC give 0x02
    // and 0x2C, so (0x2 << 12) | (0x02 << 6) | 0x2C is 0x20AC. Each case decodes at offset 0, and
    // bytes after the character, as after the e acute, must not change the result.
    const Case cases[] = {
        {"ASCII", "A", 'A', 1},
        {"NUL", std::string(1, '\0'), 0, 1},
        {"last one-byte", "\x7F", 0x7F, 1},
        {"first two-byte", "\xC2\x80", 0x80, 2},
        {"e acute, text after it", "\xC3\xA9x", 0xE9, 2},
        {"last two-byte", "\xDF\xBF", 0x7FF, 2},
        {"first three-byte", "\xE0\xA0\x80", 0x800, 3},
        {"euro sign", "\xE2\x82\xAC", 0x20AC, 3},
        {"last before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
        {"first after the surrogates", "\xEE\x80\x80", 0xE000, 3},
        {"last three-byte", "\xEF\xBF\xBF", 0xFFFF, 3},
        {"first four-byte", "\xF0\x90\x80\x80", 0x10000, 4},
        {"emoji", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"overlong slash, two bytes", "\xC0\xAF", 0, 0},
        {"overlong, C1 lead", "\xC1\xBF", 0, 0},
        {"overlong, three bytes", "\xE0\x9F\xBF", 0, 0},
        {"overlong, four bytes", "\xF0\x8F\xBF\xBF", 0, 0},
        {"first surrogate", "\xED\xA0\x80", 0, 0},
        {"last surrogate", "\xED\xBF\xBF", 0, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"F5 lead", "\xF5\x80\x80\x80", 0, 0},
        {"FF byte", "\xFF", 0, 0},
        {"cut two-byte", "\xC3", 0, 0},
        {"cut three-byte", "\xE2\x82", 0, 0},
        {"cut four-byte", "\xF0\x9F\x98", 0, 0},
        {"stray continuation byte", "\x80", 0, 0},
        {"last continuation byte", "\xBF\x41", 0, 0},
        {"ASCII in place of the second byte", "\xC3(", 0, 0},
        {"ASCII in place of the third byte", "\xE2\x82(", 0, 0},
        {"ASCII in place of the fourth byte", "\xF0\x9F\x98(", 0, 0},
        {"nothing", "", 0, 0},
    };
    for (const Case& c : cases) {
        Utf8Char ch = DecodeUtf8(c.bytes, 0);
        EXPECT_EQ(ch.length, c.length) << c.what;
        // The table gives no code for ill-formed input, so the code is compared only when the
        // length is not 0.
        if (c.length > 0) {
            EXPECT_EQ(ch.code, c.code) << c.what;
        }
    }
}

TEST(Utf8, DecodesAtAPosition) {
    const std::string text = "a\xE2\x82\xAC";
    EXPECT_EQ(DecodeUtf8(text, 1).code, 0x20AC);
    EXPECT_EQ(DecodeUtf8(text, 2).length, 0);  // inside the euro sign
    EXPECT_EQ(DecodeUtf8(text, text.size()).length, 0);
}

TEST(Utf8, EncodesCodePoints) {
    struct Case {
        char32_t code;
        std::string bytes;
    };
    const Case cases[] = {
        {'A', "A"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},    // a surrogate is no character
        {0x110000, "\xEF\xBF\xBD"},  // beyond Unicode
    };
    // std::hex prints a failing code point in hex, as the table writes it.
    for (const Case& c : cases)
        EXPECT_EQ(EncodeUtf8(c.code), c.bytes) << std::hex << (unsigned)c.code;
}

TEST(Utf8, EveryCodePointComesBackAsItWent) {
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        // Surrogates are skipped because EncodeUtf8 turns them into the replacement bytes, which
        // decode to another code; ASSERT stops at the first failure instead of reporting up to
        // 1,112,064 of them.
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        std::string bytes = EncodeUtf8(code);
        Utf8Char ch = DecodeUtf8(bytes, 0);
        ASSERT_EQ(ch.code, code);
        ASSERT_EQ(ch.length, (int)bytes.size());
    }
}

TEST(Utf8, StepsBetweenCharacterStarts) {
    const std::string text = std::string("a\xC3\xA9\xE2\x82\xAC") + "b";  // a, e acute (2 bytes), euro sign (3), b
    struct Case {
        size_t pos, start, next;
    };
    // Offsets 7 and 9 lie at and past the end of the 7-byte text: the start stays as given, while
    // the next start is held at the size.
    const Case cases[] = {
        {0, 0, 1}, {1, 1, 3}, {2, 1, 3}, {3, 3, 6}, {4, 3, 6}, {5, 3, 6}, {6, 6, 7}, {7, 7, 7}, {9, 9, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8CharStart(text, c.pos), c.start) << c.pos;
        EXPECT_EQ(Utf8NextCharStart(text, c.pos), c.next) << c.pos;
    }
    EXPECT_EQ(Utf8CharStart("\x80\x80", 1), 0u);  // only continuation bytes: the start of the text
}

}  // namespace
