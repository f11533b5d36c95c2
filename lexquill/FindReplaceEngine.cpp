#include "lexquill/FindReplaceEngine.h"

#include <algorithm>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/Text.h"
#include "base/Translate.h"
#include "lexquill/FindReplaceKeys.h"
#include "lexquill/TextFunctions.h"
#include "ui/Prompt.h"

namespace findreplace {

namespace {

bool IsBlankByte(char c) { return c == ' ' || (c >= 9 && c <= 13); }

bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A-Z lowered, every other byte kept: base::ToLower for ASCII text.
std::string FoldAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), LowerAscii);
    return s;
}

// Lowering turns exactly two characters into ASCII: U+0130 into "i" and U+212A
// into "k"; every other character stays outside ASCII, and ASCII stays ASCII.
// So, unless these two meet an "i" or a "k" of the search text, an ASCII search
// text is found in the lowered cell exactly where it is found in the cell with
// only A-Z folded, at the same characters; the cell need not be lowered.
bool HasCharLoweringToAscii(std::string_view s) {
    return s.find("\xC4\xB0") != std::string_view::npos || s.find("\xE2\x84\xAA") != std::string_view::npos;
}

#ifdef __SSE2__
__m128i Load16(const char* s) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)); }

// The positions of [s, s + 16) whose byte is 0xC4 or 0xE2, as bits.
unsigned LeadBits(const char* s) {
    const __m128i v = Load16(s);
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xC4))),
                                       _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xE2))))));
}
#endif

// Whether s holds a byte 0xC4 or 0xE2: cheap proof that HasCharLoweringToAscii is false.
bool HasLeadByte(const char* s, size_t size) {
    size_t i = 0;
#ifdef __SSE2__
    if (size >= 16) {
        for (; i + 16 <= size; i += 16)
            if (LeadBits(s + i))
                return true;
        return i < size && LeadBits(s + size - 16);  // the rest, in a block that overlaps the last one
    }
#endif
    for (; i < size; i++)
        if (static_cast<unsigned char>(s[i]) == 0xC4 || static_cast<unsigned char>(s[i]) == 0xE2)
            return true;
    return false;
}

// Whether the n bytes at s, with A-Z lowered, equal the n bytes at lower.
bool EqualsFolded(const char* s, const char* lower, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (LowerAscii(s[i]) != lower[i])
            return false;
    return true;
}

}  // namespace

// A byte b lowers to a letter l exactly when b | 0x20 == l, and to any other
// byte only when it is that byte; so 16 places at a time are sifted by the
// needle's first and last byte, and only the places that pass are compared.
FoldedFinder::FoldedFinder(std::string lowerNeedle) : needle(std::move(lowerNeedle)) {}

size_t FoldedFinder::Find(const char* s, size_t size, size_t from) const {
    const size_t n = needle.size();
    if (from > size)
        return std::string::npos;
    if (n == 0)
        return from;
    if (n > size - from)
        return std::string::npos;
    const size_t lastStart = size - n;  // the last place a match can begin
    size_t i = from;
#ifdef __SSE2__
    if (lastStart - from >= 15) {
        auto letterBit = [](char c) { return _mm_set1_epi8(c >= 'a' && c <= 'z' ? 0x20 : 0); };
        const __m128i first = _mm_set1_epi8(needle[0]), last = _mm_set1_epi8(needle[n - 1]);
        const __m128i firstFold = letterBit(needle[0]), lastFold = letterBit(needle[n - 1]);
        // The places [at, at + 16) that pass the sift, as bits.
        auto sift = [&](size_t at) {
            const __m128i a = _mm_or_si128(Load16(s + at), firstFold);
            const __m128i b = _mm_or_si128(Load16(s + at + n - 1), lastFold);
            return static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        };
        auto confirm = [&](size_t at, unsigned bits) {
            for (; bits; bits &= bits - 1) {
                size_t place = at + static_cast<size_t>(__builtin_ctz(bits));
                if (EqualsFolded(s + place + 1, needle.data() + 1, n - 1))
                    return place;
            }
            return std::string::npos;
        };
        for (; i + 15 <= lastStart; i += 16)
            if (size_t place = confirm(i, sift(i)); place != std::string::npos)
                return place;
        if (i > lastStart)
            return std::string::npos;
        // The places left, in a block that overlaps the places already seen.
        const size_t at = lastStart - 15;
        return confirm(at, sift(at) & (~0u << (i - at)));
    }
#endif
    for (; i <= lastStart; i++)
        if (LowerAscii(s[i]) == needle[0] && EqualsFolded(s + i + 1, needle.data() + 1, n - 1))
            return i;
    return std::string::npos;
}

namespace {

bool HasParenthesis(const std::string& s) { return s.find_first_of("()") != std::string::npos; }

std::string T(const char* text) { return base::t_(std::string(text)); }

}  // namespace

ReplaceMethod ReplaceMethodOf(const std::string& key) {
    if (key == kReplaceKey)
        return ReplaceMethod::Replace;
    if (key == kAppendKey)
        return ReplaceMethod::Append;
    if (key == kPrependKey)
        return ReplaceMethod::Prepend;
    return ReplaceMethod::None;
}

SearchMethod SearchMethodOf(const std::string& key) {
    if (key == kExactKey)
        return SearchMethod::Exact;
    if (key == kAnyKey)
        return SearchMethod::Contains;
    if (key == kLeftKey)
        return SearchMethod::BeginsWith;
    if (key == kRegexKey)
        return SearchMethod::Regex;
    return SearchMethod::None;
}

std::string MakeNeedle(const std::string& search) { return base::ToLower(base::TrimBoth(search)); }

std::string StarRefusal(const std::string& needle, ReplaceMethod replace, SearchMethod search) {
    if (needle != "*")
        return std::string();
    if (replace == ReplaceMethod::Replace)
        return "You cannot use '*' with Replace.";
    if (replace == ReplaceMethod::Append && search == SearchMethod::Contains)
        return "You cannot use '*' for part word match.";
    if (replace == ReplaceMethod::Prepend && search == SearchMethod::Contains)
        return "The 'Contains' Search Method cannot use '*'";
    return std::string();
}

bool IsBlank(const std::string& text) { return std::all_of(text.begin(), text.end(), IsBlankByte); }

CellRule::CellRule(const std::string& search, const std::string& replace, ReplaceMethod replaceMethod,
                   SearchMethod searchMethod)
    : search(search), replace(replace), needle(MakeNeedle(search)), replaceMethod(replaceMethod),
      searchMethod(searchMethod),
      starMatchesAll(replaceMethod != ReplaceMethod::Replace && searchMethod == SearchMethod::Exact && needle == "*"),
      asciiSearch(IsAscii(search)), searchHasIK(needle.find_first_of("ik") != std::string::npos), findNeedle(needle),
      findSearch(FoldAscii(search)) {
    // What "contains" puts in place of each occurrence.
    if (replaceMethod == ReplaceMethod::Append)
        occurrenceText = search + replace;
    else if (replaceMethod == ReplaceMethod::Prepend)
        occurrenceText = replace + search;
    else
        occurrenceText = replace;
}

bool CellRule::Apply(const std::string& cell, std::string& newText) {
    folded = false;
    if (IsBlank(cell) || !(starMatchesAll || Test(cell)))
        return false;
    if (searchMethod == SearchMethod::Contains) {
        Substitute(cell, newText);
        return true;
    }
    switch (replaceMethod) {
    case ReplaceMethod::Replace: newText = replace; break;
    case ReplaceMethod::Append: newText.assign(cell).append(replace); break;
    case ReplaceMethod::Prepend: newText.assign(replace).append(cell); break;
    default: newText = cell;
    }
    return true;
}

bool CellRule::Test(const std::string& cell) {
    switch (searchMethod) {
    case SearchMethod::Exact: return EqualsNeedle(cell.data(), cell.size());
    case SearchMethod::BeginsWith: return BeginsWithNeedle(cell);
    case SearchMethod::Contains:
        if (asciiSearch) {
            folded = !(searchHasIK && HasLeadByte(cell.data(), cell.size()) && HasCharLoweringToAscii(cell));
            if (folded) {
                firstHit = findNeedle.Find(cell.data(), cell.size(), 0);
                return firstHit != std::string::npos;
            }
        }
        lowered = base::ToLower(cell);
        return lowered.find(needle) != std::string::npos;
    default: return false;
    }
}

// ToLower(text) == needle, without lowering where the answer is plain.
bool CellRule::EqualsNeedle(const char* text, size_t size) {
    const char* end = text + size;
    bool ascii = std::all_of(text, end, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        // Lowering ASCII keeps the length, so a text of another length cannot match.
        auto same = [](char a, char b) { return LowerAscii(a) == b; };
        return size == needle.size() && std::equal(text, end, needle.begin(), same);
    }
    // Outside ASCII only two characters lower into ASCII, and only into "i" and "k".
    if (asciiSearch && !(searchHasIK && HasCharLoweringToAscii(std::string_view(text, size))))
        return false;
    return base::ToLower(std::string(text, size)) == needle;
}

// Whether the cell, lowered, begins with the needle at a whole character, as
// ReplaceAllNoCase would find it. Where lowering keeps every length (all but a
// few letters, such as U+0130 and the Kelvin sign), that is the lowered first
// bytes of the cell, as many as the needle has.
bool CellRule::BeginsWithNeedle(const std::string& cell) {
    const size_t window = std::min(cell.size(), needle.size());
    if (EqualsNeedle(cell.data(), window))
        return true;
    const char* end = cell.data() + window;
    if (std::all_of(cell.data(), end, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;  // ASCII lowers byte for byte: the window said it all
    // A character takes at most four bytes and lowers to at least one.
    const std::string_view head(cell.data(), std::min(cell.size(), 4 * needle.size() + 4));
    if (asciiSearch && !HasCharLoweringToAscii(head))
        return false;  // only ASCII and those two characters lower into ASCII
    lowered = base::ToLowerMapped(std::string(head), loweredOrigin);
    return lowered.compare(0, needle.size(), needle) == 0 && loweredOrigin[needle.size()] >= 0;
}

// Every occurrence of the search text, found without regard to case, replaced.
void CellRule::Substitute(const std::string& cell, std::string& out) const {
    if (!folded) {
        out = ReplaceAllNoCase(cell, search, occurrenceText);
        return;
    }
    // The same occurrences as ReplaceAllNoCase finds, read off the cell with A-Z folded.
    out.clear();
    size_t copied = 0;
    // Untrimmed, the needle is the folded search text, and the test found its first occurrence.
    const bool needleIsSearch = needle.size() == search.size();
    for (size_t hit = needleIsSearch ? firstHit : findSearch.Find(cell.data(), cell.size(), 0);
         hit != std::string::npos; hit = findSearch.Find(cell.data(), cell.size(), copied)) {
        out.append(cell, copied, hit - copied);
        out += occurrenceText;
        copied = hit + search.size();
    }
    out.append(cell, copied, std::string::npos);
}

std::string RegexPattern(const std::string& search) {
    std::string pattern = base::TrimBoth(search);
    if (!pattern.empty() && pattern.front() == '/' && pattern.back() == '/') {
        if (pattern.size() >= 3)
            pattern = pattern.substr(1, pattern.size() - 2);
        else
            pattern.clear();  // "/" or "//"
    }
    if (!HasParenthesis(pattern))
        pattern = "(" + pattern + ")";
    return pattern;
}

std::string RegexReplacement(const std::string& replace) {
    return HasParenthesis(replace) ? replace : "(" + replace + ")";
}

std::string EscapeRichText(const std::string& text) {
    static const std::string markup = "`&[]{}\\^@$#|~*_=<>\n";
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (markup.find(c) != std::string::npos)
            out += '`';
        out += c;
    }
    return out;
}

namespace {

// The appended and prepended reports are rich text with bold runs; everything
// that comes from outside (texts typed, translations, the header) is escaped.
std::string Bold(const std::string& plain) { return "[* " + EscapeRichText(plain) + " ]"; }

}  // namespace

std::string FoundReport(ReplaceMethod method, int n, const std::string& search, const std::string& replace) {
    std::string count = std::to_string(n);
    if (method == ReplaceMethod::Append || method == ReplaceMethod::Prepend) {
        std::string done = T(method == ReplaceMethod::Append ? "Appended" : "Prepended");
        return " " + EscapeRichText(done) + " " + Bold(count) + " " + EscapeRichText(T("occurrences of")) + " " +
               Bold("'" + search + "'") + " " + EscapeRichText(T("with")) + " " + Bold("'" + replace + "'") + " & " +
               Bold(T("Accept Changes") + "?") + "  &";
    }
    return ui::DeQtf(" " + T("Replaced") + " " + count + " " + T("occurrences of") + " '" + search + "' " + T("with") +
                     " '" + replace + "' \n" + T("Accept Changes") + "?\n");
}

std::string NotFoundReport(ReplaceMethod method, const std::string& search, const std::string& header,
                           const std::string& note) {
    if (method == ReplaceMethod::Append || method == ReplaceMethod::Prepend) {
        std::string text = " " + EscapeRichText(T("Did not find")) + " " + Bold("'" + search + "'") + "  in column " +
                           EscapeRichText(header);
        if (!note.empty())
            text += "&" + EscapeRichText(note);
        return text;
    }
    std::string text = " " + T("Did not find") + " '" + search + "'  in column " + header;
    if (!note.empty())
        text += "\n" + note;
    return ui::DeQtf(text);
}

}  // namespace findreplace
