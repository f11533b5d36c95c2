/*
 * Configures a file dialog (type filters, default extension, start folder and proposed name),
 * hands it to the backend to run, and keeps the chosen folder and name for the next run. Types and
 * MaskPatterns parse the filter text, and MatchMask applies it with a wildcard matcher. MayOpen
 * and MayReplace ask the user before a missing file is opened or an existing one is replaced.
 */
#include "ui/FileSel.h"

#include <sys/stat.h>

#include "base/Path.h"
#include "ui/Backend.h"
#include "ui/FocusReturn.h"
#include "ui/Prompt.h"

namespace ui {

FileSel& FileSel::ClearTypes() {
    types.clear();
    return *this;
}

FileSel& FileSel::Type(const std::string& name, const std::string& mask) {
    types.push_back({name, mask});
    return *this;
}

// Each line is a name, a tab and a mask; a line without a tab serves as both, and empty lines are
// skipped: "Text\t*.txt\nAll" gives (Text, *.txt) and (All, All).
FileSel& FileSel::Types(const std::string& list) {
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(start, end - start);
        size_t tab = line.find('\t');
        if (tab != std::string::npos)
            Type(line.substr(0, tab), line.substr(tab + 1));
        else if (!line.empty())
            Type(line, line);
        start = end + 1;
    }
    return *this;
}

FileSel& FileSel::DefaultExt(const std::string& ext) {
    defaultExt = ext;
    return *this;
}

FileSel& FileSel::ActiveDir(const std::string& dir) {
    activeDir = dir;
    return *this;
}

FileSel& FileSel::Set(const std::string& fileName) {
    presetName = fileName;
    return *this;
}

FileSel& FileSel::ClearFiles() {
    files.clear();
    presetName.clear();
    return *this;
}

bool FileSel::ExecuteOpen(const std::string& title) {
    FocusReturnScope focus;
    // Cleared first, so files holds only what this run chooses.
    files.clear();
    return KeepChoice(GetBackend().RunFileSel(*this, false, title));
}

bool FileSel::ExecuteSaveAs(const std::string& title) {
    FocusReturnScope focus;
    files.clear();
    return KeepChoice(GetBackend().RunFileSel(*this, true, title));
}

// A selector used again without a folder or name of its own starts as its
// last choice left it: in that file's folder, proposing its name (the machine
// list is merged back from where it was saved).
bool FileSel::KeepChoice(bool chosen) {
    // For /data/x.txt the folder becomes /data and the name x.txt; for /x.txt the slash is at 0,
    // so the folder is /; a name without a slash keeps the old folder.
    if (chosen && !files.empty()) {
        size_t slash = files[0].find_last_of('/');
        if (slash != std::string::npos)
            activeDir = files[0].substr(0, slash == 0 ? 1 : slash);
        presetName = slash == std::string::npos ? files[0] : files[0].substr(slash + 1);
    }
    return chosen;
}

namespace {

// The file's name in bold in a message box's text.
std::string BoldName(const std::string& path) { return "[* " + DeQtf(path.substr(path.find_last_of('/') + 1)) + " ]"; }

}  // namespace

bool FileSel::MayOpen(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return true;
    // Any answer but 1 counts as no.
    return PromptYesNo("The file " + BoldName(path) + " does not exist.&Do you want to continue?") == 1;
}

bool FileSel::MayReplace(const std::string& path) {
    if (!base::FileExists(path))
        return true;
    return PromptYesNo("A file named " + BoldName(path) + " already exists.&Do you want to replace it?") == 1;
}

std::string FileSel::GetFile(int i) const { return i >= 0 && i < (int)files.size() ? files[i] : std::string(); }

std::string FileSel::WithDefaultExt(const std::string& path) const {
    if (defaultExt.empty() || path.empty())
        return path;
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A dot anywhere in the last component, a leading one too, counts as an extension, and a path
    // ending in a slash is left as it is. With ext csv, dir/report becomes dir/report.csv.
    if (name.empty() || name.find('.') != std::string::npos)
        return path;
    return path + "." + defaultExt;
}

namespace {

bool MatchPattern(const char* name, const char* pattern) {
    // Iterative wildcard match with one back-tracking point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    // '?' matches any one byte, and matching is case-sensitive. For a.txt against *.txt the star
    // first matches nothing, '.' fails against 'a', so the name restarts one byte later and the
    // rest matches.
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest of the name.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

}  // namespace

std::vector<std::string> FileSel::MaskPatterns(const std::string& mask) {
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start < mask.size()) {
        // Runs of separators yield no empty patterns: "*.txt; *.md" gives *.txt and *.md.
        size_t end = mask.find_first_of(" \t,;", start);
        if (end == std::string::npos)
            end = mask.size();
        if (end > start)
            patterns.push_back(mask.substr(start, end - start));
        start = end + 1;
    }
    return patterns;
}

bool FileSel::MatchMask(const std::string& fileName, const std::string& mask) {
    // An empty mask has no patterns and matches nothing.
    for (const std::string& pattern : MaskPatterns(mask))
        if (MatchPattern(fileName.c_str(), pattern.c_str()))
            return true;
    return false;
}

}  // namespace ui
