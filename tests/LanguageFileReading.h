// How the tests and fuzz targets read language files: through the rows Open
// takes and the lines the reader hands out, as the program does; and the
// reader's rules as plain steps to hold the reader against (five replacements
// made one after the other on the whole text, a split at line feeds that drops
// empty lines, and the quote-aware comma split of each line that begins with a
// double quote).
#pragma once
#include <string>
#include <vector>

#include "lexquill/LanguageFile.h"

// The rows Open takes from a file (TakeLanguageRows with translations), two
// cells an entry.
std::vector<LanguageEntry> OpenedEntries(std::string fileText);

// One used line with its first two fields, unmarked.
struct LanguageLine {
    std::string master;
    std::string translation;
    bool hasTranslation = false;  // the line gave a second field
};

// The lines ForEachLanguageLine hands out, collected.
std::vector<LanguageLine> ReadLanguageLines(const std::string& text);

struct StepsLine {
    LanguageLine line;
    // The comma split gave every field whole. Where it did not (an escaped
    // quote ended a text early or ran two into one), the line is split again
    // with a quote after a backslash kept inside its text, and that split is
    // taken when it gives every field whole.
    bool whole = true;
};

// The used lines as the steps give them from the text up to its first NUL byte.
std::vector<StepsLine> LanguageLinesByTheSteps(const std::string& text);

// A line as "[master|translation]", "-" for a missing translation.
std::string ShowLine(const LanguageLine& line);
