// The main window's layout: a menu strip in the top-left corner and the status
// hint along the bottom-left edge, on a window of 776 x 436.
#pragma once
#include "base/Translate.h"
#include "ui/Bar.h"
#include "ui/Layout.h"
#include "ui/Widgets.h"

constexpr const char* StatusHintText =
    "    CTRL/E = copy master cell to translation    Filename format =  LL-CC.UTF-8.tr";

template <class Base>
class WithlexquillLayout : public Base {
public:
    ui::MenuBar menu;
    ui::Label statusbar;

    ui::Size LayoutSize() const { return {776, 436}; }
    void PlaceLayout() {
        this->AddChild(&menu);
        menu.LeftPosZ(0, 216).TopPosZ(0, 20);
        this->AddChild(&statusbar);
        statusbar.SetLabel(base::t_(StatusHintText));
        statusbar.LeftPosZ(0, 548).BottomPosZ(-1, 21);
    }
};
