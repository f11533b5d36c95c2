#include "base/Text.h"

#include <cstdint>
#include <cstring>

#include <utf8proc.h>

#include "base/Utf8.h"

namespace base {

namespace {

bool IsTrimmedByte(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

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

// Lower case of the code points below U+0800 (every one- and two-byte
// character: Latin, Greek, Cyrillic...), looked up once from utf8proc.
struct SmallLowerTable {
    utf8proc_int32_t lower[0x800];
    SmallLowerTable() {
        for (utf8proc_int32_t cp = 0; cp < 0x800; ++cp)
            lower[cp] = utf8proc_tolower(cp);
    }
};

utf8proc_int32_t LowerCodePoint(utf8proc_int32_t cp) {
    static const SmallLowerTable table;
    return cp < 0x800 ? table.lower[cp] : utf8proc_tolower(cp);
}

// Lowers s in one pass into a buffer sized for the worst case (a two-byte
// character whose lower case takes three bytes). With map, origin receives for
// every byte of the result the offset in s of the character starting there, or
// -1 for a byte inside a character, and a last entry for the end.
template <bool map>
std::string LowerText(const std::string& s, std::vector<long>* origin) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    std::string out(n + n / 2 + 4, '\0');
    char* const begin = &out[0];
    char* dst = begin;
    if (map) {
        origin->assign(out.size() + 1, -1);
    }
    size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            if (map)
                (*origin)[dst - begin] = static_cast<long>(i);
            *dst++ = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            ++i;
            continue;
        }
        if (map)
            (*origin)[dst - begin] = static_cast<long>(i);
        Utf8Char ch = DecodeUtf8(s.data() + i, n - i);
        if (ch.length == 0) {
            *dst++ = static_cast<char>(c);  // not UTF-8: copied as it is
            ++i;
            continue;
        }
        dst += EncodeUtf8(static_cast<char32_t>(LowerCodePoint(static_cast<utf8proc_int32_t>(ch.code))), dst);
        i += static_cast<size_t>(ch.length);
    }
    size_t length = static_cast<size_t>(dst - begin);
    out.resize(length);
    if (map) {
        origin->resize(length + 1);
        (*origin)[length] = static_cast<long>(n);
    }
    return out;
}

}  // namespace

std::string ToLower(const std::string& s) { return LowerText<false>(s, nullptr); }

std::string ToLowerMapped(const std::string& s, std::vector<long>& origin) { return LowerText<true>(s, &origin); }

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
        // Plain ASCII, eight bytes at a time.
        uint64_t word;
        while (i + 8 <= n && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080u) == 0))
            i += 8;
        if (i >= n)
            break;
        Utf8Char ch = DecodeUtf8(s, i);
        if (ch.length == 0)
            return false;
        i += static_cast<size_t>(ch.length);
    }
    return true;
}

}  // namespace base
