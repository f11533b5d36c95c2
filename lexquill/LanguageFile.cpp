#include "lexquill/LanguageFile.h"

#include <algorithm>

#include "base/Path.h"
#include "base/Text.h"

// [SECTION] Cell texts

std::string MarkSpaces(std::string text) {
    if (!text.empty() && text.front() == ' ')
        text.front() = '~';
    if (!text.empty() && text.back() == ' ')
        text.back() = '~';
    return text;
}

std::string UnmarkSpaces(std::string text) {
    if (!text.empty() && text.front() == '~')
        text.front() = ' ';
    if (!text.empty() && text.back() == '~')
        text.back() = ' ';
    return text;
}

// [SECTION] Reader
//
// The reader's rules are five replacements made one after the other on the
// whole text (tab -> nothing, CR -> nothing, quote LF quote -> nothing,
// comma LF -> comma, quote semicolon -> quote), a split at line feeds that
// drops empty lines, and the quote-aware comma split of each line that begins
// with a double quote. Both passes below give exactly that result in one walk
// each; the unit tests hold them against the replacements themselves.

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

// The text without tabs and carriage returns: where the next byte after p is.
size_t NextKept(const std::string& text, size_t p, size_t end) {
    while (p < end && (text[p] == '\t' || text[p] == '\r'))
        p++;
    return p;
}

// Makes the five replacements in one walk and hands the result to sink
// (Append for a run of bytes, Put for one byte). The replacements are
// streamed: each sees the output of the one before. A comma-LF match can only
// drop the LF after a comma, and a quote-semicolon match only the semicolon
// after a quote, so each needs only the byte that came before in its own input.
template <class Sink>
void WalkNormalized(const std::string& text, Sink& sink) {
    size_t end = text.find('\0');
    if (end == std::string::npos)
        end = text.size();
    char beforeJoin = 0;       // previous byte after the quote-LF-quote removal
    char beforeSemicolon = 0;  // previous byte after the comma-LF join
    size_t p = 0;
    while (p < end) {
        if (!special[text[p]]) {
            size_t run = p + 1;
            while (run < end && !special[text[run]])
                run++;
            sink.Append(text.data() + p, run - p);
            beforeJoin = beforeSemicolon = text[run - 1];
            p = run;
            continue;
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
    }
}

struct TextSink {
    std::string out;
    void Append(const char* s, size_t n) { out.append(s, n); }
    void Put(char c) { out += c; }
};

}  // namespace

std::string NormalizeLanguageText(const std::string& text) {
    TextSink sink;
    sink.out.reserve(text.size());
    WalkNormalized(text, sink);
    return std::move(sink.out);
}

namespace {

// One field of a line, as the comma split gives it: a field that begins and
// ends with a double quote loses both, and doubled quotes read as one.
std::string FieldText(const std::string& line, size_t from, size_t to, bool doubled) {
    if (to > from && line[from] == '"' && line[to - 1] == '"') {
        if (to - from == 1)
            return std::string();
        from++;
        to--;
    }
    std::string field(line, from, to - from);
    if (doubled) {
        size_t k = 0;
        for (size_t j = 0; j < field.size(); j++, k++) {
            field[k] = field[j];
            if (field[j] == '"' && j + 1 < field.size() && field[j + 1] == '"')
                j++;
        }
        field.resize(k);
    }
    return field;
}

// The first two fields of the used line text[from, to).
LanguageLine SplitEntryLine(const std::string& text, size_t from, size_t to) {
    LanguageLine line;
    size_t start = from;
    bool inside = false, doubled = false, afterQuote = false;
    for (size_t i = from; i < to; i++) {
        char c = text[i];
        if (c == '"') {
            inside = !inside;
            doubled = doubled || afterQuote;
            afterQuote = true;
            continue;
        }
        afterQuote = false;
        if (c == ',' && !inside) {
            if (start == from) {
                line.master = FieldText(text, start, i, doubled);
                start = i + 1;
                doubled = false;
            } else {
                to = i;  // a third field and what follows are not used
                break;
            }
        }
    }
    if (start == from) {
        line.master = FieldText(text, start, to, doubled);
    } else {
        line.translation = FieldText(text, start, to, doubled);
        line.hasTranslation = true;
    }
    return line;
}

}  // namespace

namespace {

// Collects the normalised text one line at a time (the buffer is reused) and
// hands every used line, one that begins with a double quote, to onLine.
template <class OnLine>
struct LineSink {
    std::string line;
    OnLine onLine;
    void Append(const char* s, size_t n) { line.append(s, n); }
    void Put(char c) {
        if (c == '\n')
            EndLine();
        else
            line += c;
    }
    void EndLine() {
        if (!line.empty() && line[0] == '"')
            onLine(SplitEntryLine(line, 0, line.size()));
        line.clear();
    }
};

template <class OnLine>
void WalkLines(const std::string& fileText, OnLine onLine) {
    LineSink<OnLine> sink{std::string(), onLine};
    WalkNormalized(fileText, sink);
    sink.EndLine();
}

}  // namespace

std::vector<LanguageLine> ParseLanguageLines(const std::string& fileText) {
    std::vector<LanguageLine> used;
    used.reserve(fileText.size() / 64);
    WalkLines(fileText, [&](LanguageLine&& line) { used.push_back(std::move(line)); });
    return used;
}

std::vector<LanguageEntry> ReadLanguageEntries(const std::string& fileText) {
    std::vector<LanguageEntry> entries;
    entries.reserve(fileText.size() / 64);
    WalkLines(fileText, [&](LanguageLine&& line) {
        if (!line.master.empty())
            entries.push_back({MarkSpaces(std::move(line.master)), MarkSpaces(std::move(line.translation))});
    });
    return entries;
}

// [SECTION] Writer

std::string LanguageHeaderName(const std::string& path) {
    std::string name = base::ForceExt(base::GetFileName(path), "");
    for (char& c : name)
        if (c == '.')
            c = ' ';
    return name;
}

std::string LanguageHeaderLine(const std::string& path) {
    return "LANGUAGE \"" + LanguageHeaderName(path) + "\";";
}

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
    if (text[0] == '~')
        text[0] = ' ';
    if (text[n - 1] == '~')
        text[n - 1] = ' ';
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

std::string WriteLanguageFile(const std::string& path, const std::vector<LanguageEntry>& cells) {
    std::string out = LanguageHeaderLine(path) + "\n";
    for (const LanguageEntry& e : cells)
        AppendLanguageEntry(out, e.master, e.translation);
    return out;
}
