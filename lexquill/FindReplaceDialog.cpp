// The find-and-replace dialog: its layout, and the main window's functions
// that open it, keep its description lines in step and run the engine.
#include <string>

#include "base/Translate.h"
#include "lexquill/FindReplaceKeys.h"
#include "lexquill/lexquill.h"
#include "ui/Prompt.h"

using base::t_;
using namespace findreplace;

FindReplaceDialog::FindReplaceDialog() {
    // The layout is in plain pixels: layout zoom is always 1:1 in this program.
    Sizeable().MinimizeBox().MaximizeBox();
    SetRect(0, 0, 380, 240);
    SetMinSize(ui::Size{380, 240});
    const int h = GetRect().cx / 2;

    // The order of the children is also the Tab order.
    AddChild(&warningLabel);
    warningLabel.HSizePos(5, 5).TopPosZ(5, 30);
    AddChild(&searchMethodLabel);
    searchMethodLabel.LeftPos(5, h - 5).TopPosZ(39, 26);
    searchMethodLabel.SetText(t_("Match"));
    AddChild(&replaceMethodLabel);
    replaceMethodLabel.LeftPos(h + 5, h - 10).TopPosZ(39, 26);
    replaceMethodLabel.SetText(t_("Change"));
    AddChild(&searchMethodList);
    searchMethodList.LeftPos(5, h - 5).TopPosZ(59, 26);
    AddChild(&replaceMethodList);
    replaceMethodList.LeftPos(h + 5, h - 10).TopPosZ(59, 26);
    AddChild(&searchLabel);
    searchLabel.HSizePos(5, 5).TopPosZ(89, 26);
    searchLabel.SetText(t_("Search for"));
    AddChild(&searchField);
    searchField.HSizePos(5, 15).TopPosZ(109, 26);
    searchField.SetEditable(true);
    AddChild(&replaceLabel);
    replaceLabel.HSizePos(5, 5).TopPosZ(135, 26);
    replaceLabel.SetText(t_("Replace with"));
    AddChild(&replaceField);
    replaceField.HSizePos(5, 15).TopPosZ(155, 26);
    replaceField.SetEditable(true);
    closeButton.SetLabel(t_("Close"));
    AddChild(&closeButton);
    closeButton.RightPosZ(174, 120).BottomPosZ(4, 26);
    closeButton.AddFrame(ui::NullFrame());
    findReplaceButton.SetLabel(t_("Find/Replace"));
    AddChild(&findReplaceButton);
    findReplaceButton.RightPosZ(4, 160).BottomPosZ(4, 26);
    findReplaceButton.AddFrame(ui::NullFrame());
}

void lexquill::OpenFindReplace() {
    if (!fileLoaded)
        return;
    FindReplaceDialog& d = findReplaceDlg;
    // The two captions stay untranslated on purpose.
    d.searchMethodLabel.SetText("Search Method");
    d.replaceMethodLabel.SetText("Replace Method");
    if (d.IsOpen())
        d.Close();
    d.searchField.SetText(std::string());
    d.replaceField.SetText(std::string());
    d.warningLabel.SetText(t_("Warning! This action cannot be undone."));
    d.Title(ui::DeQtf(t_("Find and Replace")));
    d.searchLabel.SetText(t_("Search for"));

    d.replaceMethodList.Clear();
    d.replaceMethodList.Add(kReplaceKey, t_("REPLACE"));
    d.replaceMethodList.Add(kAppendKey, t_("APPEND"));
    d.replaceMethodList.Add(kPrependKey, t_("PREPEND"));
    d.replaceMethodList.SetData(kReplaceKey);

    d.replaceLabel.SetText(t_("and replace with this"));
    d.closeButton.SetLabel(t_("Close"));
    d.findReplaceButton.SetLabel(t_("Find/Replace"));

    d.searchMethodList.Clear();
    d.searchMethodList.Add(kExactKey, t_("Exact match"));
    d.searchMethodList.Add(kAnyKey, t_("Contains"));
    d.searchMethodList.Add(kLeftKey, t_("Begins with"));
    d.searchMethodList.Add(kRegexKey, t_("Regex"));
    d.searchMethodList.SetData(kAnyKey);

    UpdateFindReplaceTexts();
    auto update = [this] { UpdateFindReplaceTexts(); };
    d.searchMethodList.WhenAction = update;
    d.replaceMethodList.WhenAction = update;
    d.replaceField.WhenAction = update;
    d.searchField.WhenAction = update;
    d.Execute();
}

namespace {

struct SearchText {
    const char* search;
    const char* label;
};
const SearchText SearchTexts[] = {
    {kLeftKey, "Search from begining of cell for this"},
    {kExactKey, "Search for cell content that matches this"},
    {kAnyKey, "Search anywhere in cell for this"},
    {kRegexKey, "Search anywhere in cell for this regex pattern"},
};

struct ReplaceText {
    const char* replace;
    const char* search;
    const char* label;
};
const ReplaceText ReplaceTexts[] = {
    {kReplaceKey, kLeftKey, "and replace ALL cell contents with this"},
    {kReplaceKey, kExactKey, "and replace ALL cell contents with this"},
    {kReplaceKey, kAnyKey, "and replace matching text with this"},
    {kReplaceKey, kRegexKey, "and replace first match with this"},
    {kAppendKey, kLeftKey, "and append cell contents with this"},
    {kAppendKey, kExactKey, "and append cell contents with this"},
    {kAppendKey, kAnyKey, "and append matching text with this"},
    {kPrependKey, kLeftKey, "and prepend with"},
    {kPrependKey, kExactKey, "and prepend with"},
    {kPrependKey, kAnyKey, "and prepend matching text with this"},
};

}  // namespace

void lexquill::UpdateFindReplaceTexts() {
    FindReplaceDialog& d = findReplaceDlg;
    const std::string s = d.searchMethodList.GetData();
    std::string r = d.replaceMethodList.GetData();
    for (const SearchText& entry : SearchTexts) {
        if (s == entry.search)
            d.searchLabel.SetText(t_(entry.label));
    }
    if (s == kRegexKey) {
        // Regular expressions only replace: the replace method is pinned.
        d.replaceMethodList.SetData(kReplaceKey);
        r = kReplaceKey;
    }
    for (const ReplaceText& entry : ReplaceTexts) {
        if (r == entry.replace && s == entry.search)
            d.replaceLabel.SetText(t_(entry.label));
    }
}

void lexquill::FindReplaceAction() {
    FindReplaceDialog& d = findReplaceDlg;
    std::string search = d.searchField.GetData();
    std::string replace = d.replaceField.GetData();
    std::string replaceMethod = d.replaceMethodList.GetData();
    std::string searchMethod = d.searchMethodList.GetData();
    FindReplace(search, replace, replaceMethod, searchMethod);
}

void lexquill::CloseFindReplace() { findReplaceDlg.Close(); }
