#include "base/Text.h"

#include <cstring>

#include <utf8proc.h>

namespace base {

namespace {

bool IsTrimmedByte(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(const unsigned char* s, size_t i, size_t n) {
    unsigned char c = s[i];
    if (c < 0x80)
        return 1;
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0;  // no overlong forms
        else if (c == 0xED)
            hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (n - i < len)
        return 0;
    if (s[i + 1] < lo || s[i + 1] > hi)
        return 0;
    for (size_t k = 2; k < len; ++k)
        if ((s[i + k] & 0xC0) != 0x80)
            return 0;
    return len;
}

}  // namespace

std::string TrimBoth(const std::string& s) {
    size_t begin = 0, end = s.size();
    while (begin < end && IsTrimmedByte(static_cast<unsigned char>(s[begin])))
        ++begin;
    while (end > begin && IsTrimmedByte(static_cast<unsigned char>(s[end - 1])))
        --end;
    return s.substr(begin, end - begin);
}

namespace {

// Code point of the well-formed sequence of len bytes at p.
utf8proc_int32_t DecodeUtf8(const unsigned char* p, size_t len) {
    switch (len) {
    case 2:
        return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
        return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
        return ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    }
}

// One pass over s; when origin is given it receives, for every byte of the result,
// the offset in s of the character that starts there (-1 inside a character).
std::string LowerText(const std::string& s, std::vector<long>* origin) {
    std::string out;
    out.reserve(s.size());
    if (origin) {
        origin->clear();
        origin->reserve(s.size() + 1);
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        size_t len = c < 0x80 ? 1 : Utf8SequenceLength(p, i, n);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
            len = 1;
        } else if (len == 0) {
            out.push_back(static_cast<char>(c));  // not UTF-8: copied as it is
            len = 1;
        } else {
            utf8proc_uint8_t buf[4];
            utf8proc_ssize_t outLen = utf8proc_encode_char(utf8proc_tolower(DecodeUtf8(p + i, len)), buf);
            out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(outLen));
        }
        if (origin) {
            origin->push_back(static_cast<long>(i));
            origin->resize(out.size(), -1);
        }
        i += len;
    }
    if (origin)
        origin->push_back(static_cast<long>(n));
    return out;
}

}  // namespace

std::string ToLower(const std::string& s) { return LowerText(s, nullptr); }

std::string ToLowerMapped(const std::string& s, std::vector<long>& origin) { return LowerText(s, &origin); }

std::vector<std::string> Split(const std::string& s, const std::string& delim, bool ignoreEmpty) {
    std::vector<std::string> parts;
    size_t end = s.find('\0');
    if (end == std::string::npos)
        end = s.size();
    auto add = [&](size_t from, size_t to) {
        if (to > from || !ignoreEmpty)
            parts.push_back(s.substr(from, to - from));
    };
    if (delim.empty()) {
        add(0, end);
        return parts;
    }
    size_t pos = 0;
    for (;;) {
        size_t hit = s.find(delim, pos);
        if (hit == std::string::npos || hit + delim.size() > end)
            break;
        add(pos, hit);
        pos = hit + delim.size();
    }
    add(pos, end);
    return parts;
}

std::string Replace(const std::string& s, const std::string& what, const std::string& with) {
    if (what.empty())
        return s;
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (;;) {
        size_t hit = s.find(what, pos);
        if (hit == std::string::npos)
            break;
        out.append(s, pos, hit - pos);
        out += with;
        pos = hit + what.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

bool IsValidUtf8(const std::string& s) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    for (size_t i = 0; i < n;) {
        size_t len = Utf8SequenceLength(p, i, n);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

}  // namespace base
