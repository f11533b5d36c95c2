// The filter text of FLTK's file chooser, made from a file selector's types,
// and the paths it starts with. Header-only and free of FLTK calls so tests check it.
// GTK's chooser takes each type as a filter object of its own (gtk3/FileChooser.cpp).
#pragma once
#include <string>
#include <vector>

#include "ui/FileSel.h"

namespace ui::fltk {

// One chooser pattern for a mask: "*.tr", or "{*.txt,*.text}" for several.
inline std::string ChooserPattern(const std::string& mask) {
    std::vector<std::string> pieces = FileSel::MaskPatterns(mask);
    if (pieces.empty())
        return "*";
    if (pieces.size() == 1)
        return pieces[0];
    std::string pattern = "{";
    for (size_t i = 0; i < pieces.size(); i++)
        pattern += (i ? "," : "") + pieces[i];
    return pattern + "}";
}

// The chooser's filter list: "Name (pattern)" per type, separated by tabs.
// The chooser takes its pattern from between the first "(" and the last ")",
// and tabs separate entries, so those characters in a name are replaced.
inline std::string ChooserFilter(const std::vector<FileSel::FileType>& types) {
    std::string filter;
    for (const FileSel::FileType& type : types) {
        std::string name = type.name;
        for (char& c : name) {
            if (c == '\t' || c == '\n')
                c = ' ';
            else if (c == '(' || c == ')')
                c = c == '(' ? '[' : ']';
        }
        if (!filter.empty())
            filter += '\t';
        filter += name + " (" + ChooserPattern(type.mask) + ")";
    }
    return filter;
}

// A name in a folder as an absolute path: the folder is put in front unless the name is absolute already.
inline std::string PresetPath(const std::string& dir, const std::string& name) {
    if (name.empty() || name[0] == '/' || dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace ui::fltk
