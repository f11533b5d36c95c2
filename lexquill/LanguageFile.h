// The language file (*.tr) on buffers in memory: the reader that splits a
// file's text into its entries' fields and the writer that turns grid cells
// into the file's bytes.
//
// Cell texts show a leading or trailing blank as "~" (space marking). The reader
// hands out texts as written and the rows built from them are marked; the writer
// turns those marker tildes back into blanks. A tilde inside a text is an
// ordinary character both ways.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// [SECTION] Cell texts

// The space-marking rule, in place on size bytes: the first byte, when it is
// `from`, becomes `to`; then the last byte likewise. Marking turns a blank
// into "~", unmarking a "~" into a blank; every marking below goes through it.
void SwapEndByte(char* text, size_t size, char from, char to);
// Replaces a leading blank by "~", then a trailing blank by "~" (one byte at each end).
std::string MarkSpaces(std::string text);
// The other way: a "~" that is the first or the last byte becomes a blank.
std::string UnmarkSpaces(std::string text);

// [SECTION] Reader
//
// The editor's language-file reader: it reads the file's lines as the grid shows
// them, every escape kept as written (the start-up reader of interface texts in
// base/Translate.h resolves them instead). Where the comma split would break a
// line's fields at an escaped quote (\"), the quote stays inside its text.

// Hands every used line of a file's text (a line that begins with a double
// quote once the entries are joined) to visit, in file order, with its first
// two fields unmarked: as views that hold only until visit returns (a missing
// translation reads empty). Joining the entries drops tabs and carriage
// returns, joins continued quoted pieces and the master and translation lines,
// and drops the semicolon after a closing quote; nothing after the first NUL
// byte is read. Open and Create take their rows from it (TakeLanguageRows),
// and so does the merge.
using LanguageLineVisitor =
    std::function<void(std::string_view master, std::string_view translation, bool hasTranslation)>;
void ForEachLanguageLine(const std::string& fileText, const LanguageLineVisitor& visit);

// [SECTION] Writer

// A row's two cells, as the writer takes them.
struct LanguageEntry {
    std::string master;
    std::string translation;
};

// The name the header carries for a file: its name without folder and last
// extension, every dot turned into a blank ("DE-DE.UTF-8.tr" -> "DE-DE UTF-8").
std::string LanguageHeaderName(const std::string& path);
// The header line without its line feed: LANGUAGE "name";
std::string LanguageHeaderLine(const std::string& path);

// Appends a cell text as it is written between the quotes: double quotes become
// apostrophes and marker tildes blanks; in a translation also backslash, blank,
// n becomes backslash, n.
void AppendMasterText(std::string& out, const std::string& cell);
void AppendTranslationText(std::string& out, const std::string& cell);

// Appends one entry of three lines: "master",  TAB "translation";  and an empty line.
void AppendLanguageEntry(std::string& out, const std::string& masterCell, const std::string& translationCell);

// The cell texts of the rows to write: column 0 the master, 1 the translation.
using LanguageCells = std::function<const std::string&(size_t row, int column)>;

// The whole file for these rows, saved under path (its header name comes from path).
std::string WriteLanguageFile(const std::string& path, size_t rows, const LanguageCells& cell);
std::string WriteLanguageFile(const std::string& path, const std::vector<LanguageEntry>& cells);
