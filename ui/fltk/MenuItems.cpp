#include "ui/fltk/MenuItems.h"

#include <cstdint>
#include <cstring>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "ui/fltk/FltkText.h"
#include "ui/fltk/KeyMap.h"

namespace ui::fltk {

namespace {

// A row that only draws the divider line, for a separator with no item above it.
void DrawSeparatorRow(const Fl_Label*, int x, int y, int w, int h, Fl_Align) {
    int middle = y + h / 2;
    fl_color(FL_DARK3);
    fl_xyline(x - 2, middle, x + w + 2);
    fl_color(FL_LIGHT3);
    fl_xyline(x - 2, middle + 1, x + w + 2);
}

void MeasureSeparatorRow(const Fl_Label*, int& w, int& h) {
    w = 0;
    h = 2;
}

Fl_Labeltype SeparatorRowType() {
    static const Fl_Labeltype type = [] {
        Fl::set_labeltype(FL_FREE_LABELTYPE, DrawSeparatorRow, MeasureSeparatorRow);
        return FL_FREE_LABELTYPE;
    }();
    return type;
}

}  // namespace

void MenuItems::Build(const Bar& bar) {
    items.clear();
    labels.clear();
    actions.clear();
    AddEntries(bar);
    EndMenu();
}

void MenuItems::AddItem(const std::string& text, int flags, dword key, std::function<void()> action) {
    Fl_Menu_Item item;
    std::memset(&item, 0, sizeof item);
    labels.push_back(EscapeLabel(text));
    item.text = labels.back().c_str();
    item.flags = flags;
    item.shortcut_ = KeyToAccelerator(key);  // shown only: the window's key handling never lets FLTK fire it
    if (action) {
        actions.push_back(std::move(action));
        item.user_data_ = (void*)(intptr_t)actions.size();
    }
    items.push_back(item);
}

void MenuItems::EndMenu() {
    Fl_Menu_Item end;
    std::memset(&end, 0, sizeof end);
    items.push_back(end);
}

// FLTK draws a separator as a line under the item before it, so a separator
// only marks the last item of this menu level; one at the very top is a row of
// its own that the keys and the mouse pass over.
void MenuItems::AddEntries(const Bar& bar) {
    long last = -1;
    for (const MenuEntry& e : bar.GetEntries()) {
        if (e.type == MenuEntry::Separator) {
            if (last >= 0) {
                items[last].flags |= FL_MENU_DIVIDER;
            } else {
                AddItem("", FL_MENU_INACTIVE, 0, nullptr);
                items.back().labeltype_ = SeparatorRowType();
                last = (long)items.size() - 1;
            }
            continue;
        }
        last = (long)items.size();
        if (e.type == MenuEntry::Sub) {
            AddItem(e.text, FL_SUBMENU | (e.enabled ? 0 : FL_MENU_INACTIVE), 0, nullptr);
            AddEntries(Bar::Build(e.builder));
            EndMenu();
        } else {
            int flags = e.enabled ? 0 : FL_MENU_INACTIVE;
            if (e.isCheck)
                flags |= FL_MENU_TOGGLE | (e.checked ? FL_MENU_VALUE : 0);
            AddItem(
                e.text, flags, e.key, e.action ? e.action : [] {});
        }
    }
}

std::function<void()> MenuItems::ActionOf(const Fl_Menu_Item* item) const {
    if (!item || (item->flags & FL_SUBMENU))
        return nullptr;
    intptr_t index = (intptr_t)item->user_data_;
    if (index <= 0 || index > (intptr_t)actions.size())
        return nullptr;
    return actions[index - 1];
}

}  // namespace ui::fltk
