// What the framework's layout machinery gives a window: the class
// With<Name>Layout<Base> holding the layout's members, and CtrlLayout, which
// places them, fixes the window's size and minimum size, and sets the title.
#pragma once
#include <string>

#include "ui/TopWindow.h"

namespace ui {

// An empty base some classes name; it adds nothing.
template <class T>
class MoveableAndDeepCopyOption {};

// Applies a layout: layout.Place(window) adds and places the members, then the
// layout's size becomes the window's size and minimum size, and the title is set.
template <class L>
void CtrlLayout(L& window, const std::string& title) {
    window.PlaceLayout();
    Size sz = window.LayoutSize();
    window.SetMinSize(sz);
    window.SetRect(0, 0, sz.cx, sz.cy);
    window.Title(title);
}

}  // namespace ui
