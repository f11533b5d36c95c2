#include "tests/LanguageFileReading.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/RegExp.h"
#include "base/Text.h"
#include "lexquill/RowCommands.h"
#include "lexquill/TextFunctions.h"

namespace {

// The fields of a line as the comma split cuts them, quotes kept. With
// keepEscapedQuotes, a backslash inside a quoted text keeps the byte after it
// in the text, so an escaped quote does not end the text.
std::vector<std::string> RawFields(const std::string& line, bool keepEscapedQuotes) {
    std::vector<std::string> fields(1);
    bool inside = false;
    for (size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (c == ',' && !inside) {
            fields.emplace_back();
            continue;
        }
        fields.back() += c;
        if (inside && keepEscapedQuotes && c == '\\' && i + 1 < line.size())
            fields.back() += line[++i];
        else if (c == '"')
            inside = !inside;
    }
    return fields;
}

// A field's text: without the quotes it begins and ends with, doubled quotes read as one.
std::string FieldText(std::string field) {
    if (!field.empty() && field.front() == '"' && field.back() == '"')
        field = field.size() == 1 ? std::string() : field.substr(1, field.size() - 2);
    return ReplaceAll(field, "\"\"", "\"");
}

// A field is whole when it holds no quote, or is one quoted text (blanks around
// it allowed) whose inner quotes are escaped by a backslash or doubled; a
// backslash right before the closing quote is a text ending in a backslash.
bool IsWhole(const std::string& field) {
    static base::RegExp whole(R"re(\A(?: *"(?:[^"\\]|\\(?!" *\z).|""|\\(?=" *\z))*" *|[^"]*)\z)re", 0);
    return whole.Match(field);
}

bool AllWhole(const std::vector<std::string>& rawFields) {
    return std::all_of(rawFields.begin(), rawFields.end(), IsWhole);
}

// The text up to its first NUL byte after the five replacements, made one
// after the other.
std::string ReplacedText(std::string text) {
    text = text.substr(0, text.find('\0'));
    for (const auto& [what, with] : std::vector<std::pair<std::string, std::string>>{
             {"\t", ""}, {"\r", ""}, {"\"\n\"", ""}, {",\n", ","}, {"\";", "\""}})
        text = ReplaceAll(text, what, with);
    return text;
}

}  // namespace

std::vector<LanguageEntry> OpenedEntries(std::string fileText) {
    const std::vector<std::string> cells = TakeLanguageRows(std::move(fileText), true);
    std::vector<LanguageEntry> entries;
    for (size_t i = 0; i + 1 < cells.size(); i += 2)
        entries.push_back({cells[i], cells[i + 1]});
    return entries;
}

std::vector<LanguageLine> ReadLanguageLines(const std::string& text) {
    std::vector<LanguageLine> lines;
    ForEachLanguageLine(text, [&](std::string_view master, std::string_view translation, bool hasTranslation) {
        lines.push_back({std::string(master), std::string(translation), hasTranslation});
    });
    return lines;
}

std::vector<StepsLine> LanguageLinesByTheSteps(const std::string& text) {
    std::vector<StepsLine> lines;
    for (const std::string& line : base::Split(ReplacedText(text), "\n")) {
        if (line[0] != '"')
            continue;
        StepsLine r;
        r.whole = AllWhole(RawFields(line, false));
        std::vector<std::string> fields = SplitCsv(line, ',');
        if (!r.whole) {
            const std::vector<std::string> escaped = RawFields(line, true);
            if (AllWhole(escaped)) {
                fields.clear();
                for (const std::string& raw : escaped)
                    fields.push_back(FieldText(raw));
            }
        }
        r.line.master = fields[0];
        if (fields.size() > 1) {
            r.line.translation = fields[1];
            r.line.hasTranslation = true;
        }
        lines.push_back(r);
    }
    return lines;
}

std::string ShowLine(const LanguageLine& line) {
    return "[" + line.master + "|" + (line.hasTranslation ? line.translation : "-") + "]";
}
