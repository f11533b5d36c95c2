// FLTK menu arrays made from Bar entries, for the menu strip and pop-up menus.
// The array keeps its labels and actions; sub-menus are built by running their
// builders, each time the array is made. GTK menus are built item by item as
// widgets (gtk3/MenuPeers.cpp), so the GTK3 backend has no such array.
#pragma once
#include <FL/Fl_Menu_Item.H>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/Bar.h"

namespace ui::fltk {

class MenuItems {
public:
    void Build(const Bar& bar);
    const Fl_Menu_Item* Items() const { return items.data(); }
    bool IsEmpty() const { return items.size() <= 1; }
    // The action of an item of this array (nothing for a sub-menu title).
    std::function<void()> ActionOf(const Fl_Menu_Item* item) const;

private:
    void AddEntries(const Bar& bar);
    void AddItem(const std::string& text, int flags, dword key, std::function<void()> action);
    void EndMenu();

    std::vector<Fl_Menu_Item> items;
    std::deque<std::string> labels;
    std::vector<std::function<void()>> actions;  // item user_data: index + 1
};

}  // namespace ui::fltk
