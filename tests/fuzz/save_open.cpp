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
// Input: the cells, master and translation by turns, separated by NUL bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Text.h"
#include "lexquill/LanguageFile.h"
#include "lexquill/RowCommands.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> pieces = fuzz::Pieces(data, size);
    ui::GridModel saved;
    saved.SetColumnCount(2);
    std::vector<LanguageEntry> expected;
    for (size_t i = 0; i < pieces.size(); i += 2) {
        LanguageEntry row{pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string()};
        row.master.erase(std::remove(row.master.begin(), row.master.end(), '\n'), row.master.end());
        row.translation.erase(std::remove(row.translation.begin(), row.translation.end(), '\n'),
                              row.translation.end());
        const int r = saved.GetCount();
        saved.Set(r, 0, row.master);
        saved.Set(r, 1, row.translation);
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
    return 0;
}
