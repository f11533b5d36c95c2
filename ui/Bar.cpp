/*
 * Fills Bar entries from builder calls and searches them for accelerator keys, running sub-menu
 * builders again during the search.
 */
#include "ui/Bar.h"

namespace ui {

Bar::Item& Bar::Add(const std::string& text, std::function<void()> action) {
    return Add(true, text, std::move(action));
}

Bar::Item& Bar::Add(bool enabled, const std::string& text, std::function<void()> action) {
    MenuEntry e;
    e.type = MenuEntry::Item;
    e.text = text;
    e.action = std::move(action);
    e.enabled = enabled;
    entries.push_back(std::move(e));
    // Item holds a reference to the entry just added; a deque keeps earlier elements in place on
    // push_back, so Items returned before stay valid.
    items.emplace_back(entries.back());
    return items.back();
}

void Bar::Sub(const std::string& text, MenuBuilder builder) {
    MenuEntry e;
    e.type = MenuEntry::Sub;
    e.text = text;
    e.builder = std::move(builder);
    entries.push_back(std::move(e));
}

void Bar::Separator() {
    MenuEntry e;
    e.type = MenuEntry::Separator;
    entries.push_back(std::move(e));
}

void Bar::Clear() {
    items.clear();
    entries.clear();
}

Bar Bar::Build(const MenuBuilder& builder) {
    Bar bar;
    if (builder)
        builder(bar);
    return bar;
}

bool Bar::FindKey(const MenuBuilder& builder, dword key) {
    // Entries without an accelerator have key 0, so without this check a 0 would match the first
    // enabled item.
    if (key == 0)
        return false;
    Bar bar = Build(builder);
    for (const MenuEntry& e : bar.entries) {
        if (e.type == MenuEntry::Item && e.key == key && e.enabled) {
            if (e.action) {
                auto action = e.action;  // the action may rebuild menus
                action();
            }
            return true;
        }
        // Disabled sub-menus are not searched; the search is depth-first in entry order, so the
        // first match wins.
        if (e.type == MenuEntry::Sub && e.enabled && FindKey(e.builder, key))
            return true;
    }
    return false;
}

void MenuBar::Set(MenuBuilder builder) {
    top = std::move(builder);
    bar = Bar::Build(top);
    StateChanged();
}

bool MenuBar::HotKey(dword key) { return IsEnabled() && Bar::FindKey(top, key); }

}  // namespace ui
