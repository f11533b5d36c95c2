#include "lexquill/LanguageFile.h"

#include <algorithm>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "base/Path.h"
#include "base/Text.h"

// [SECTION] Cell texts

void SwapEndByte(char* text, size_t size, char from, char to) {
    if (size == 0)
        return;
    if (text[0] == from)
        text[0] = to;
    if (text[size - 1] == from)
        text[size - 1] = to;
}

std::string MarkSpaces(std::string text) {
    SwapEndByte(&text[0], text.size(), ' ', '~');
    return text;
}

std::string UnmarkSpaces(std::string text) {
    SwapEndByte(&text[0], text.size(), '~', ' ');
    return text;
}

// [SECTION] Reader
//
// The reader's rules are five replacements made one after the other on the
// whole text (tab -> nothing, CR -> nothing, quote LF quote -> nothing,
// comma LF -> comma, quote semicolon -> quote), a split at line feeds that
// drops empty lines, and the quote-aware comma split of each line that begins
// with a double quote. The walk below gives exactly that result in one pass;
// the unit tests hold it against the replacements themselves.

namespace {

// Bytes that any of the replacements or the split looks at.
struct SpecialBytes {
    bool table[256] = {};
    SpecialBytes() {
        for (unsigned char c : std::string("\t\r\n\",;"))
            table[c] = true;
    }
    bool operator[](char c) const { return table[(unsigned char)c]; }
};
const SpecialBytes special;

// Finds the bytes that a rule looks at. Most bytes of a language file are
// text, so this is where the walk spends its time: it marks the special bytes
// of 64 bytes at a time in a bit mask and answers from the mask.
class SpecialScanner {
public:
    SpecialScanner(const char* text, size_t end) : text(text), end(end) {}

    // The first special byte in [p, end), or end. Cheapest when p only moves forward.
    size_t Next(size_t p) {
        while (p < end) {
            if (p < blockStart || p >= blockStart + 64 || !loaded)
                Load(p);
            uint64_t pending = mask & (~uint64_t(0) << (p - blockStart));
            if (pending)
                return std::min(end, blockStart + (size_t)__builtin_ctzll(pending));
            p = blockStart + 64;
        }
        return end;
    }

private:
    void Load(size_t p) {
        blockStart = p;
        loaded = true;
        mask = 0;
        size_t n = std::min<size_t>(64, end - p);
#ifdef __SSE2__
        if (n == 64) {
            for (int part = 0; part < 4; part++)
                mask |= (uint64_t)Mask16(text + p + 16 * part) << (16 * part);
            return;
        }
#endif
        for (size_t i = 0; i < n; i++)
            if (special[text[p + i]])
                mask |= uint64_t(1) << i;
    }
#ifdef __SSE2__
    static unsigned Mask16(const char* s) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
        hit = _mm_or_si128(hit,
                           _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')), _mm_cmpeq_epi8(v, _mm_set1_epi8(';'))));
        return (unsigned)_mm_movemask_epi8(hit);
    }
#endif

    const char* text;
    size_t end;
    size_t blockStart = 0;
    uint64_t mask = 0;
    bool loaded = false;
};

// The text without tabs and carriage returns: where the next byte after p is.
size_t NextKept(const std::string& text, size_t p, size_t end) {
    while (p < end && (text[p] == '\t' || text[p] == '\r'))
        p++;
    return p;
}

size_t NulEnd(const std::string& text) {
    size_t end = text.find('\0');
    return end == std::string::npos ? text.size() : end;
}

// Makes the five replacements on one line's worth of text from p, handing the
// result to sink (Append for a run of bytes that no rule looks at, Put for any
// other byte), and returns where the walk goes on: after the first line feed
// it kept, or end. The replacements are streamed: each sees the output of the
// one before. A comma-LF match can only drop the LF after a comma, and a
// quote-semicolon match only the semicolon after a quote, so each needs only
// the byte that came before in its own input; after a kept line feed that byte
// is a line feed for both, which acts as the start of the text does.
template <class Sink>
size_t WalkLine(const std::string& text, size_t p, size_t end, SpecialScanner& scanner, Sink& sink) {
    char beforeJoin = '\n';       // previous byte after the quote-LF-quote removal
    char beforeSemicolon = '\n';  // previous byte after the comma-LF join
    while (p < end) {
        size_t run = scanner.Next(p);
        if (run > p) {
            sink.Append(text.data() + p, run - p);
            beforeJoin = beforeSemicolon = text[run - 1];
            p = run;
            if (p == end)
                break;
        }
        char c = text[p++];
        if (c == '\t' || c == '\r')
            continue;
        if (c == '"') {
            size_t lf = NextKept(text, p, end);
            if (lf < end && text[lf] == '\n') {
                size_t quote = NextKept(text, lf + 1, end);
                if (quote < end && text[quote] == '"') {
                    p = quote + 1;
                    continue;
                }
            }
        }
        char before = beforeJoin;
        beforeJoin = c;
        if (c == '\n' && before == ',')
            continue;
        before = beforeSemicolon;
        beforeSemicolon = c;
        if (c == ';' && before == '"')
            continue;
        sink.Put(c);
        if (c == '\n')
            return p;
    }
    return end;
}

// One field of a line, as the comma split gives it: a field that begins and
// ends with a double quote loses both, and doubled quotes read as one. The
// doubled quotes are folded in place, inside the field's own bytes.
std::string_view FieldText(std::string& line, size_t from, size_t to, bool doubled) {
    if (to > from && line[from] == '"' && line[to - 1] == '"') {
        if (to - from == 1)
            return std::string_view();
        from++;
        to--;
    }
    char* field = &line[0] + from;
    size_t size = to - from;
    if (doubled) {
        size_t k = 0;
        for (size_t j = 0; j < size; j++, k++) {
            field[k] = field[j];
            if (field[j] == '"' && j + 1 < size && field[j + 1] == '"')
                j++;
        }
        size = k;
    }
    return std::string_view(field, size);
}

// [SECTION] Escaped quotes
//
// The comma split switches between inside and outside at every double quote,
// so a text with an odd number of backslash-escaped quotes (Size 5\") ends too
// early or too late and runs master and translation together. Where that split
// gives every field whole it stands as it is; otherwise the line is split again
// with an escaped quote kept inside its text, and that split is taken when it
// gives every field whole.

// A field is whole when it is a text without quotes, or one quoted text (blanks
// around it allowed) in which every quote is escaped by a backslash or doubled.
bool IsWholeField(std::string_view field) {
    size_t from = field.find_first_not_of(' ');
    if (from == std::string_view::npos || field[from] != '"')
        return field.find('"') == std::string_view::npos;
    const size_t last = field.find_last_not_of(' ');
    if (last <= from || field[last] != '"')
        return false;
    for (size_t j = from + 1; j < last; j++) {
        if (field[j] == '\\' && j + 1 < last)
            j++;
        else if (field[j] == '"' && j + 1 < last && field[j + 1] == '"')
            j++;
        else if (field[j] == '"')
            return false;
    }
    return true;
}

// Where the first two fields of a line end.
struct FieldEnds {
    int count = 0;  // fields ended by a comma, up to two
    size_t end[2] = {};
};

// Splits line at the commas outside quotes (with keepEscapedQuotes, a quote
// after a backslash inside a quoted text does not end it) and tells whether
// every field, not only the first two, is whole.
bool SplitIntoWholeFields(const std::string& line, bool keepEscapedQuotes, FieldEnds& ends) {
    std::string_view text(line);
    bool inside = false;
    size_t from = 0;
    for (size_t j = 0; j < line.size(); j++) {
        char c = line[j];
        if (inside && keepEscapedQuotes && c == '\\' && j + 1 < line.size()) {
            j++;
        } else if (c == '"') {
            inside = !inside;
        } else if (c == ',' && !inside) {
            if (!IsWholeField(text.substr(from, j - from)))
                return false;
            if (ends.count < 2)
                ends.end[ends.count++] = j;
            from = j + 1;
        }
    }
    return IsWholeField(text.substr(from));
}

// Collects the normalised text one line at a time in a reused buffer, noting
// where its first two fields end as the bytes come (the comma split: a comma
// outside double quotes ends a field, every quote switches inside and
// outside). Every used line, one that begins with a double quote, goes to onLine.
template <class OnLine>
class LineSink {
public:
    explicit LineSink(OnLine& onLine) : onLine(onLine) {}
    void Append(const char* s, size_t n) {
        line.append(s, n);
        afterQuote = false;
    }
    void Put(char c) {
        if (c == '\n') {
            EndLine();
            return;
        }
        if (c == '"') {
            if (field < 2)
                doubled[field] = doubled[field] || afterQuote;
            escapedQuote = escapedQuote || (!line.empty() && line.back() == '\\');
            inside = !inside;
            afterQuote = true;
        } else {
            afterQuote = false;
            if (c == ',' && !inside && field < 2)
                fieldEnd[field++] = line.size();
        }
        line += c;
    }
    void EndLine() {
        if (escapedQuote && !line.empty() && line[0] == '"')
            KeepEscapedQuotes();
        if (!line.empty() && line[0] == '"') {
            size_t masterEnd = field > 0 ? fieldEnd[0] : line.size();
            std::string_view master = FieldText(line, 0, masterEnd, doubled[0]);
            std::string_view translation;
            if (field > 0)
                translation = FieldText(line, masterEnd + 1, field > 1 ? fieldEnd[1] : line.size(), doubled[1]);
            onLine(master, translation, field > 0);
        }
        line.clear();
        field = 0;
        inside = afterQuote = escapedQuote = doubled[0] = doubled[1] = false;
    }

private:
    // Takes the split that keeps escaped quotes inside their texts when the
    // plain split breaks a field and that one does not.
    void KeepEscapedQuotes() {
        FieldEnds plain, escaped;
        if (SplitIntoWholeFields(line, false, plain) || !SplitIntoWholeFields(line, true, escaped))
            return;
        field = escaped.count;
        size_t from = 0;
        for (int f = 0; f < 2; f++) {
            fieldEnd[f] = escaped.end[f];
            size_t to = f < field ? fieldEnd[f] : line.size();
            doubled[f] = from < to && line.find("\"\"", from) < to;
            from = std::min(to + 1, line.size());
        }
    }

    OnLine& onLine;
    std::string line;
    int field = 0;            // fields ended so far, up to two
    size_t fieldEnd[2] = {};  // where the first two fields end in line
    bool doubled[2] = {};     // whether the field holds two quotes in a row
    bool inside = false, afterQuote = false;
    bool escapedQuote = false;  // the line holds a backslash followed by a quote
};

bool IsDroppedByte(char c) { return c == '\t' || c == '\r'; }

// The position after the kept line feed when [p, ...) is an entry as the
// writer makes it:  "master",  LF  TAB "translation";  LF, with no byte a rule
// looks at inside the quotes (tabs and carriage returns may stand before each
// line feed and before the second quote). The walk would give this line with
// the two texts as they stand, so they go to onLine without being copied.
// 0 when the text at p has another shape.
template <class OnLine>
size_t PlainEntry(const std::string& text, size_t p, size_t end, SpecialScanner& scanner, OnLine& onLine) {
    const char* s = text.data();
    if (s[p] != '"')
        return 0;
    const size_t master = p + 1;
    const size_t masterEnd = scanner.Next(master);
    size_t q = masterEnd + 2;
    if (q >= end || s[masterEnd] != '"' || s[masterEnd + 1] != ',')
        return 0;
    while (q < end && IsDroppedByte(s[q]))
        q++;
    if (q >= end || s[q] != '\n')
        return 0;
    q++;
    while (q < end && IsDroppedByte(s[q]))
        q++;
    if (q >= end || s[q] != '"')
        return 0;
    const size_t translation = q + 1;
    const size_t translationEnd = scanner.Next(translation);
    q = translationEnd + 2;
    if (q >= end || s[translationEnd] != '"' || s[translationEnd + 1] != ';')
        return 0;
    while (q < end && IsDroppedByte(s[q]))
        q++;
    if (q >= end || s[q] != '\n')
        return 0;
    onLine(std::string_view(s + master, masterEnd - master),
           std::string_view(s + translation, translationEnd - translation), true);
    return q + 1;
}

// Hands every used line of the text to onLine(master, translation, hasTranslation).
// At the start of each line the walk is in the state it has at the start of
// the text, so a line in the writer's own shape is read in place and any
// other line byte by byte.
template <class OnLine>
void WalkLines(const std::string& text, OnLine onLine) {
    const size_t end = NulEnd(text);
    SpecialScanner scanner(text.data(), end);
    LineSink<OnLine> sink(onLine);
    size_t p = 0;
    while (p < end) {
        // Empty lines give nothing, and tabs and carriage returns are dropped.
        while (p < end && (text[p] == '\n' || IsDroppedByte(text[p])))
            p++;
        if (p == end)
            break;
        if (size_t next = PlainEntry(text, p, end, scanner, onLine))
            p = next;
        else
            p = WalkLine(text, p, end, scanner, sink);
    }
    sink.EndLine();
}

}  // namespace

void ForEachLanguageLine(const std::string& fileText, const LanguageLineVisitor& visit) { WalkLines(fileText, visit); }

// [SECTION] Writer

std::string LanguageHeaderName(const std::string& path) {
    std::string name = base::ForceExt(base::GetFileName(path), "");
    for (char& c : name)
        if (c == '.')
            c = ' ';
    return name;
}

std::string LanguageHeaderLine(const std::string& path) { return "LANGUAGE \"" + LanguageHeaderName(path) + "\";"; }

namespace {

// The cell is copied whole and then fixed in place: '"' -> '\'', a marker '~'
// (first or last byte) -> ' ', and with joinNewline the bytes backslash, blank,
// n -> backslash, n. A marker blank can never be part of backslash, blank, n:
// the first byte has no backslash before it and the last no n after it.
void AppendCellText(std::string& out, const std::string& cell, bool joinNewline) {
    const size_t start = out.size();
    out += cell;
    if (cell.empty())
        return;
    char* text = &out[start];
    const size_t n = cell.size();
    if (cell.find('"') != std::string::npos)
        std::replace(text, text + n, '"', '\'');
    SwapEndByte(text, n, '~', ' ');
    if (joinNewline && cell.find("\\ n") != std::string::npos)
        out.replace(start, n, base::Replace(out.substr(start), "\\ n", "\\n"));
}

}  // namespace

void AppendMasterText(std::string& out, const std::string& cell) { AppendCellText(out, cell, false); }

void AppendTranslationText(std::string& out, const std::string& cell) { AppendCellText(out, cell, true); }

void AppendLanguageEntry(std::string& out, const std::string& masterCell, const std::string& translationCell) {
    out += '"';
    AppendMasterText(out, masterCell);
    out += "\",\n\t\"";
    AppendTranslationText(out, translationCell);
    out += "\";\n\n";
}

std::string WriteLanguageFile(const std::string& path, size_t rows, const LanguageCells& cell) {
    std::string out = LanguageHeaderLine(path) + "\n";
    size_t size = out.size();
    for (size_t r = 0; r < rows; r++)
        size += cell(r, 0).size() + cell(r, 1).size() + 9;
    out.reserve(size);
    for (size_t r = 0; r < rows; r++)
        AppendLanguageEntry(out, cell(r, 0), cell(r, 1));
    return out;
}

std::string WriteLanguageFile(const std::string& path, const std::vector<LanguageEntry>& cells) {
    return WriteLanguageFile(path, cells.size(), [&](size_t row, int column) -> const std::string& {
        return column == 0 ? cells[row].master : cells[row].translation;
    });
}
