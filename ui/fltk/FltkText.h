// Text conversions between the model (UTF-8 bytes, possibly invalid) and FLTK:
// labels, and the text the grid canvas hands to Xft. Header-only and free of
// FLTK calls, so tests check it without a display.
#pragma once
#include <algorithm>
#include <string>

#include "base/Utf8.h"

namespace ui::fltk {

// FLTK labels draw '@' as symbols and '&' as an underline mark: doubles both.
inline std::string EscapeLabel(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '@' || c == '&')
            out += c;
        out += c;
    }
    return out;
}

// Text as the grid canvas hands it to Xft: control bytes become blanks and
// bytes that are not well-formed UTF-8 become '?', so no cell text can upset
// the font code. maxChars: characters past it are cut off (no glyph is
// narrower than a pixel, so a clip n pixels wide never shows more than n of them).
inline std::string TextForDrawing(const std::string& text, size_t maxChars = std::string::npos) {
    std::string out;
    out.reserve(std::min(text.size(), maxChars));
    for (size_t i = 0, chars = 0; i < text.size() && chars < maxChars; chars++) {
        int len = base::DecodeUtf8(text, i).length;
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
