// UTF-8 characters one at a time: decoding with validation, encoding, and
// stepping between character starts. Well-formed means the shortest form of a
// code point up to U+10FFFF that is not a surrogate (U+D800..U+DFFF).
#pragma once
#include <cstddef>
#include <string>

namespace base {

// One decoded character. length is the number of bytes it takes, 0 when the
// bytes are not a well-formed character: a stray continuation byte, a cut
// sequence, an overlong form, a surrogate or a code point above U+10FFFF.
struct Utf8Char {
    char32_t code = 0;
    int length = 0;
};

inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The character that starts the n bytes at p.
inline Utf8Char DecodeUtf8(const char* p, size_t n) {
    if (n == 0)
        return {};
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    unsigned char c = s[0];
    if (c < 0x80)
        return {c, 1};
    int length;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte that keeps the form well-formed
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            lo = 0xA0;  // below: overlong
        else if (c == 0xED)
            hi = 0x9F;  // above: surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            lo = 0x90;  // below: overlong
        else if (c == 0xF4)
            hi = 0x8F;  // above: beyond U+10FFFF
    } else {
        return {};  // a continuation byte, or a lead byte that only starts overlong or too large forms
    }
    if (n < static_cast<size_t>(length) || s[1] < lo || s[1] > hi)
        return {};
    char32_t code = c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if (k > 1 && !IsUtf8Continuation(static_cast<char>(s[k])))
            return {};
        code = (code << 6) | (s[k] & 0x3F);
    }
    return {code, length};
}

// The character that starts at byte pos of s (pos at most s.size()).
inline Utf8Char DecodeUtf8(const std::string& s, size_t pos) { return DecodeUtf8(s.data() + pos, s.size() - pos); }

// Writes code as UTF-8 to out (room for 4 bytes) and returns the number of
// bytes. A surrogate or a value above U+10FFFF is written as U+FFFD.
inline int EncodeUtf8(char32_t code, char* out) {
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = 0xFFFD;
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

inline std::string EncodeUtf8(char32_t code) {
    char bytes[4];
    return std::string(bytes, static_cast<size_t>(EncodeUtf8(code, bytes)));
}

// The start of the character that holds byte pos: pos itself unless it is a
// continuation byte, else the nearest byte before it that is not (0 at the
// latest). pos at or past the end stays as it is.
inline size_t Utf8CharStart(const std::string& s, size_t pos) {
    if (pos >= s.size())
        return pos;
    while (pos > 0 && IsUtf8Continuation(s[pos]))
        --pos;
    return pos;
}

// The start of the character after the one that holds byte pos, at most s.size().
inline size_t Utf8NextCharStart(const std::string& s, size_t pos) {
    if (pos >= s.size())
        return s.size();
    ++pos;
    while (pos < s.size() && IsUtf8Continuation(s[pos]))
        ++pos;
    return pos;
}

}  // namespace base
