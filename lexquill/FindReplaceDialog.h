// The find-and-replace dialog: widgets only; the main window drives it.
#pragma once
#include "ui/TopWindow.h"
#include "ui/Widgets.h"

class FindReplaceDialog : public ui::TopWindow {
public:
    // Places the widgets in plain pixels and adds them in Tab order; the main window refills their
    // texts and lists each time it opens the dialog.
    FindReplaceDialog();

    ui::Button findReplaceButton;
    ui::Button closeButton;
    ui::EditString searchField;
    ui::EditString replaceField;
    ui::Label replaceLabel;
    ui::Label warningLabel;
    ui::Label searchLabel;
    ui::Label searchMethodLabel;
    ui::Label replaceMethodLabel;
    // Forced back to the replace key whenever the search method is Regex.
    ui::DropList replaceMethodList;
    ui::DropList searchMethodList;
};
