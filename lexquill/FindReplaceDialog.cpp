// The find-and-replace dialog's layout. The main window fills, opens and
// runs it (FindReplace.cpp).
#include "lexquill/FindReplaceDialog.h"

#include "base/Translate.h"

using base::t_;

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
