// Menus described as data. A builder function fills a Bar; the menu bar keeps
// the builders of its sub-menus and runs them again every time a sub-menu opens
// and when it looks for an accelerator key.
#pragma once
#include <deque>
#include <functional>
#include <string>

#include "ui/Ctrl.h"

namespace ui {

class Bar;
using MenuBuilder = std::function<void(Bar&)>;

struct MenuEntry {
    enum Type { Item, Sub, Separator } type = Item;
    std::string text;
    std::function<void()> action;  // Item
    MenuBuilder builder;           // Sub
    dword key = 0;                 // accelerator shown beside the text
    bool isCheck = false;
    bool checked = false;
    bool enabled = true;
};

class Bar {
public:
    class Item {
    public:
        explicit Item(MenuEntry& e) : entry(e) {}
        Item& Key(dword key) {
            entry.key = key;
            return *this;
        }
        Item& Check(bool checked) {
            entry.isCheck = true;
            entry.checked = checked;
            return *this;
        }
        Item& Enable(bool enabled) {
            entry.enabled = enabled;
            return *this;
        }

    private:
        MenuEntry& entry;
    };

    Item& Add(const std::string& text, std::function<void()> action);
    Item& Add(bool enabled, const std::string& text, std::function<void()> action);
    void Sub(const std::string& text, MenuBuilder builder);
    void Separator();

    const std::deque<MenuEntry>& GetEntries() const { return entries; }
    bool IsEmpty() const { return entries.empty(); }
    void Clear();

    // Runs the builder into a new Bar.
    static Bar Build(const MenuBuilder& builder);
    // Looks for an enabled item with this key, going into sub-menus (their
    // builders run again); runs its action and returns true when found.
    static bool FindKey(const MenuBuilder& builder, dword key);

private:
    std::deque<MenuEntry> entries;  // deque: Item refers into it
    std::deque<Item> items;
};

// The window's menu strip.
class MenuBar : public Ctrl {
public:
    // Runs builder once; its entries are the strip's (sub-menus and plain items).
    void Set(MenuBuilder builder);
    const Bar& GetBar() const { return bar; }
    // Accelerators of every sub-menu.
    bool HotKey(dword key);

private:
    MenuBuilder top;
    Bar bar;
};

}  // namespace ui
