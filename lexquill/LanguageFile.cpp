#include "lexquill/LanguageFile.h"

#include "base/Path.h"
#include "base/Text.h"
#include "lexquill/TextFunctions.h"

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

std::string NormalizeLanguageText(std::string text) {
    // No replacement reaches across a NUL byte and the split stops at the
    // first one, so cutting there first gives the same lines with less work.
    size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    text = ReplaceAll(text, "\t", "");
    text = ReplaceAll(text, "\r", "");
    text = ReplaceAll(text, "\"\n\"", "");
    text = ReplaceAll(text, ",\n", ",");
    return ReplaceAll(text, "\";", "\"");
}

std::vector<LanguageLine> ParseLanguageLines(const std::string& fileText) {
    std::vector<std::string> lines = base::Split(NormalizeLanguageText(fileText), "\n");
    std::vector<LanguageLine> used;
    used.reserve(lines.size());
    for (const std::string& line : lines) {
        if (line.empty() || line[0] != '"')
            continue;
        std::vector<std::string> fields = SplitCsv(line, ',');
        LanguageLine out;
        out.master = std::move(fields[0]);
        if (fields.size() > 1) {
            out.translation = std::move(fields[1]);
            out.hasTranslation = true;
        }
        used.push_back(std::move(out));
    }
    return used;
}

std::vector<LanguageEntry> ReadLanguageEntries(const std::string& fileText) {
    std::vector<LanguageLine> lines = ParseLanguageLines(fileText);
    std::vector<LanguageEntry> entries;
    entries.reserve(lines.size());
    for (LanguageLine& line : lines) {
        if (line.master.empty())
            continue;
        entries.push_back({MarkSpaces(std::move(line.master)), MarkSpaces(std::move(line.translation))});
    }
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

// One pass over the cell: '"' -> '\'', a marker '~' (first or last byte) -> ' ',
// and with joinNewline the bytes backslash, blank, n -> backslash, n. A marker
// blank can never be part of backslash, blank, n: the first byte has no
// backslash before it and the last no n after it.
void AppendCellText(std::string& out, const std::string& cell, bool joinNewline) {
    const size_t n = cell.size();
    for (size_t i = 0; i < n; i++) {
        char c = cell[i];
        if (c == '"') {
            out += '\'';
        } else if (c == '~' && (i == 0 || i + 1 == n)) {
            out += ' ';
        } else if (joinNewline && c == '\\' && i + 2 < n && cell[i + 1] == ' ' && cell[i + 2] == 'n') {
            out += "\\n";
            i += 2;
        } else {
            out += c;
        }
    }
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
