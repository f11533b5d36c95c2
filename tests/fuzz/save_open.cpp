// A save followed by an open, on the grid's model: random cells are written
// row by row as the save command writes them and come back through the rows
// the open command builds. What comes back must be the rows
// as saved, with only the changes the format makes:
// - a double quote comes back as an apostrophe;
// - a marker tilde (the first or last byte) is written as a blank and comes
//   back as a tilde; a leading or trailing blank comes back as a tilde too;
// - in a translation, backslash, blank, n comes back as backslash, n;
// - tabs and carriage returns inside texts are lost;
// - a semicolon right after the opening quote is lost (the reader drops every
//   semicolon that follows a double quote);
// - a row whose master text ends up empty is not read back.
// Cells never hold a line feed or a NUL byte (the grid's editors keep to one
// line, and the reader stops at a NUL), so they are taken out of the input.
//
// The same texts then go into a file as a translator writes it by hand, every
// quote and backslash escaped by a backslash, so that a text may hold any number
// of escaped quotes. Opening it gives each entry's master and translation as
// written between the quotes, and saving and opening those cells once more
// gives them back with the changes above.
//
// Input: the cells, master and translation by turns, separated by NUL bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Text.h"
#include "lexquill/LanguageFile.h"
#include "lexquill/RowCommands.h"
#include "tests/LanguageFileReading.h"
#include "tests/fuzz/FuzzInput.h"
#include "ui/GridModel.h"

namespace {

// A cell's text as the file gives it back, before it is space-marked again.
std::string AsReadBack(const std::string& cell, bool translation) {
    std::string text = cell;
    std::replace(text.begin(), text.end(), '"', '\'');
    text = UnmarkSpaces(text);
    if (translation)
        text = base::Replace(text, "\\ n", "\\n");
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r'; }), text.end());
    if (!text.empty() && text[0] == ';')
        text.erase(0, 1);
    return text;
}

// A text as written between the quotes by hand: quotes and backslashes escaped,
// tabs and carriage returns left out (the reader drops them), and no semicolon
// right after a quote, opening or escaped (the reader drops those).
std::string HandWritten(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\t' || c == '\r' || c == '\n' || (c == ';' && (out.empty() || out.back() == '"')))
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

void CheckSame(const std::vector<LanguageEntry>& read, const std::vector<LanguageEntry>& expected,
               const char* property) {
    fuzz::Check(read.size() == expected.size(), property);
    for (size_t i = 0; i < read.size(); i++)
        fuzz::Check(read[i].master == expected[i].master && read[i].translation == expected[i].translation, property);
}

// Opens a hand-written file of these texts, then saves and opens the cells.
void CheckHandWrittenFile(const std::vector<LanguageEntry>& texts) {
    std::string file = "LANGUAGE \"DE-DE UTF-8\";\n";
    std::vector<LanguageEntry> expected;
    for (const LanguageEntry& t : texts) {
        std::string master = HandWritten(t.master), translation = HandWritten(t.translation);
        file += "\"" + master + "\",\n\t\"" + translation + "\";\n\n";
        if (!master.empty())
            expected.push_back({MarkSpaces(master), MarkSpaces(translation)});
    }
    std::vector<LanguageEntry> opened = OpenedEntries(file);
    CheckSame(opened, expected, "a hand-written entry opens as its master and its translation");

    std::vector<LanguageEntry> again;
    for (const LanguageEntry& cell : opened) {
        std::string master = AsReadBack(cell.master, false);
        if (!master.empty())
            again.push_back({MarkSpaces(master), MarkSpaces(AsReadBack(cell.translation, true))});
    }
    CheckSame(OpenedEntries(WriteLanguageFile("/tmp/DE-DE.UTF-8.tr", opened)), again,
              "the opened cells are saved and come back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> pieces = fuzz::Pieces(data, size);
    ui::GridModel saved;
    saved.SetColumnCount(2);
    std::vector<LanguageEntry> cells, expected;
    for (size_t i = 0; i < pieces.size(); i += 2) {
        LanguageEntry row{pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string()};
        row.master.erase(std::remove(row.master.begin(), row.master.end(), '\n'), row.master.end());
        row.translation.erase(std::remove(row.translation.begin(), row.translation.end(), '\n'), row.translation.end());
        const int r = saved.GetCount();
        saved.Set(r, 0, row.master);
        saved.Set(r, 1, row.translation);
        cells.push_back(row);
        std::string master = AsReadBack(row.master, false);
        if (!master.empty())
            expected.push_back({MarkSpaces(master), MarkSpaces(AsReadBack(row.translation, true))});
    }
    std::string file = LanguageHeaderLine("/tmp/DE-DE.UTF-8.tr") + "\n";
    for (int r = 0; r < saved.GetCount(); r++)
        AppendLanguageEntry(file, saved.Get(r, 0), saved.Get(r, 1));

    ui::GridModel opened;
    opened.SetColumnCount(2);
    opened.SetRows(TakeLanguageRows(std::move(file), true));
    fuzz::Check(opened.GetCount() == (int)expected.size(), "every row with a master text is read back");
    for (int r = 0; r < opened.GetCount(); r++) {
        fuzz::Check(opened.Get(r, 0) == expected[r].master, "the master text comes back");
        fuzz::Check(opened.Get(r, 1) == expected[r].translation, "the translation comes back");
    }
    CheckHandWrittenFile(cells);
    return 0;
}
