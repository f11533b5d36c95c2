// The language file (*.tr) on buffers in memory: the reader that turns a file's
// text into entries and the writer that turns grid cells into the file's bytes.
//
// Cell texts show a leading or trailing blank as "~" (space marking). The reader
// marks the texts it hands out; the writer turns those marker tildes back into
// blanks. A tilde inside a text is an ordinary character both ways.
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

// One used line of a language file (a line that begins with a double quote
// once the entries are joined), split into its fields as written in the file.
struct LanguageLine {
    std::string master;
    std::string translation;
    bool hasTranslation = false;  // the line gave a second field
};

// Joins every entry onto one line: drops tabs and carriage returns, joins
// continued quoted pieces and the master and translation lines, drops the
// semicolon after a closing quote. Nothing after the first NUL byte is kept.
std::string NormalizeLanguageText(const std::string& text);

// The used lines of a file's text, in file order, with their first two fields
// unmarked. Lines that do not begin with a double quote are passed over.
std::vector<LanguageLine> ParseLanguageLines(const std::string& fileText);

// The same lines without a string per field: visit gets each line's fields as
// views that hold only until it returns (a missing translation reads empty).
using LanguageLineVisitor =
    std::function<void(std::string_view master, std::string_view translation, bool hasTranslation)>;
void ForEachLanguageLine(const std::string& fileText, const LanguageLineVisitor& visit);

struct LanguageEntry {
    std::string master;
    std::string translation;
};

// Many entries in one text buffer, so that a large file costs a few large
// allocations instead of two per entry. The views hold until the next Add.
class LanguageEntries {
public:
    size_t size() const { return spans.size(); }
    bool empty() const { return spans.empty(); }
    std::string_view Master(size_t i) const { return View(spans[i].master, spans[i].translation); }
    std::string_view Translation(size_t i) const { return View(spans[i].translation, spans[i].end); }
    // Adds an entry whose texts are space-marked on the way in.
    void AddMarked(std::string_view master, std::string_view translation);
    void Reserve(size_t entries, size_t bytes);
    std::vector<LanguageEntry> ToVector() const;

private:
    struct Span {
        size_t master, translation, end;  // where each text begins in text, and where the entry ends
    };
    std::string_view View(size_t from, size_t to) const { return std::string_view(text).substr(from, to - from); }
    void AppendMarked(std::string_view piece);

    std::string text;
    std::vector<Span> spans;
};

// The rows a file gives when opened: every used line whose master is not empty,
// both texts space-marked. A line without a translation gives an empty one.
LanguageEntries ReadLanguageEntries(const std::string& fileText);

// [SECTION] Writer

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
