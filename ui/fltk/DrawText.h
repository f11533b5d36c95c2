// Text as the grid canvas hands it to Xft: control bytes become blanks and
// bytes that are not well-formed UTF-8 become '?', so no cell text can upset
// the font code. Header-only so tests check it without a display.
#pragma once
#include <algorithm>
#include <string>

namespace ui::fltk {

// Length of the well-formed UTF-8 sequence at s[i], 0 when it is not one.
inline int Utf8SequenceLength(const std::string& s, size_t i) {
    unsigned char c = (unsigned char)s[i];
    int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size())
        return 0;
    unsigned cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; k++) {
        unsigned char t = (unsigned char)s[i + k];
        if ((t & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (t & 0x3F);
    }
    static const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// maxChars: characters past it are cut off (no glyph is narrower than a pixel,
// so a clip n pixels wide never shows more than n of them).
inline std::string TextForDrawing(const std::string& text, size_t maxChars = std::string::npos) {
    std::string out;
    out.reserve(std::min(text.size(), maxChars));
    for (size_t i = 0, chars = 0; i < text.size() && chars < maxChars; chars++) {
        int len = Utf8SequenceLength(text, i);
        if (len == 0) {
            out += '?';
            i++;
        } else if (len == 1) {
            unsigned char c = (unsigned char)text[i++];
            out += c < 0x20 || c == 0x7F ? ' ' : (char)c;
        } else {
            out.append(text, i, len);
            i += len;
        }
    }
    return out;
}

}  // namespace ui::fltk
