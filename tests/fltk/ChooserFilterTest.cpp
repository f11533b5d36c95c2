// The file chooser's filter text made from file types, and its preset paths.
#include <gtest/gtest.h>

#include "ui/fltk/ChooserFilter.h"

using namespace ui;
using namespace ui::fltk;

namespace {

// Each type becomes "name (pattern)". Patterns are trimmed and split at commas and semicolons,
// several of them go in braces, and none at all gives "*". Tabs in a name become blanks and
// parentheses become brackets. Types are joined by tabs.
TEST(FltkChooser, FilterFromTypes) {
    struct Case {
        std::vector<FileSel::FileType> types;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"Language Files", "*.tr"}}, "Language Files (*.tr)"},
        {{{"Text", " *.txt"}}, "Text (*.txt)"},
        {{{"Text", "*.txt, *.text;*.csv"}}, "Text ({*.txt,*.text,*.csv})"},
        {{{"Anything", " ,; "}}, "Anything (*)"},
        {{{"Tab\tin name", "*.tr"}, {"All", "*"}}, "Tab in name (*.tr)\tAll (*)"},
        {{{"Lists (old)", "*.lst"}}, "Lists [old] (*.lst)"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooserFilter(c.types), c.expected);
}

// A relative name is joined to the folder with a single slash, while an absolute name is kept. An
// empty folder leaves the name alone, and an empty name stays empty.
TEST(FltkChooser, PresetIsAbsolute) {
    EXPECT_EQ(PresetPath("/home/tr", "de-DE.UTF-8.tr"), "/home/tr/de-DE.UTF-8.tr");
    EXPECT_EQ(PresetPath("/home/tr/", "x.tr"), "/home/tr/x.tr");
    EXPECT_EQ(PresetPath("/home/tr", "/elsewhere/x.tr"), "/elsewhere/x.tr");
    EXPECT_EQ(PresetPath("", "x.tr"), "x.tr");
    EXPECT_EQ(PresetPath("/home/tr", ""), "");
}

}  // namespace
