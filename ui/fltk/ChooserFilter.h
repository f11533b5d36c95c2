// The filter text of FLTK's file chooser ("Name\tpattern" lines), made from a
// file selector's types. Header-only and free of FLTK calls so tests check it.
#pragma once
#include <string>
#include <vector>

#include "ui/FileSel.h"

namespace ui::fltk {

// The patterns of a mask: pieces between blanks, commas and semicolons; empty pieces are skipped.
inline std::vector<std::string> SplitMask(const std::string& mask) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : mask + " ") {
        if (c == ' ' || c == ',' || c == ';' || c == '\t') {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    return pieces;
}

// One chooser pattern for a mask: "*.tr", or "{*.txt,*.text}" for several.
inline std::string ChooserPattern(const std::string& mask) {
    std::vector<std::string> pieces = SplitMask(mask);
    if (pieces.empty())
        return "*";
    if (pieces.size() == 1)
        return pieces[0];
    std::string pattern = "{";
    for (size_t i = 0; i < pieces.size(); i++)
        pattern += (i ? "," : "") + pieces[i];
    return pattern + "}";
}

// Name and pattern of each type, one per line. Tabs and line feeds in a name
// would split the entry, so they become blanks.
inline std::string ChooserFilter(const std::vector<FileSel::FileType>& types) {
    std::string filter;
    for (const FileSel::FileType& type : types) {
        std::string name = type.name;
        for (char& c : name)
            if (c == '\t' || c == '\n')
                c = ' ';
        if (!filter.empty())
            filter += '\n';
        filter += name + '\t' + ChooserPattern(type.mask);
    }
    return filter;
}

// The absolute path the chooser starts with: FLTK ignores the folder when the preset name is relative.
inline std::string PresetPath(const std::string& dir, const std::string& name) {
    if (name.empty() || name[0] == '/' || dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace ui::fltk
