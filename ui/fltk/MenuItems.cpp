#include "ui/fltk/MenuItems.h"

#include <cstdint>
#include <cstring>

#include "ui/fltk/KeyMap.h"
#include "ui/fltk/Peer.h"

namespace ui::fltk {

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
    item.shortcut_ = ToFlShortcut(key);  // shown only: the window's key handling never lets FLTK fire it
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
// only marks the last item of this menu level; one at the very top is dropped.
void MenuItems::AddEntries(const Bar& bar) {
    long last = -1;
    for (const MenuEntry& e : bar.GetEntries()) {
        if (e.type == MenuEntry::Separator) {
            if (last >= 0)
                items[last].flags |= FL_MENU_DIVIDER;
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
            AddItem(e.text, flags, e.key, e.action ? e.action : [] {});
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
