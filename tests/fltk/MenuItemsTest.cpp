// FLTK menu arrays made from menu builders: labels, flags, shortcuts, actions.
#include <gtest/gtest.h>

#include <string>

#include "ui/fltk/MenuItems.h"

using namespace ui;
using namespace ui::fltk;

namespace {

// A separator sets FL_MENU_DIVIDER on the item before it. A sub-menu title is followed by its
// items and a row with null text, and a further null row ends the top level.
TEST(FltkMenuItems, ArrayFollowsTheBar) {
    std::string ran;
    Bar bar;
    // The label is escaped once more, so each '&' doubles again. The shortcut K_DELTA + 'S' comes
    // out as lowercase 's'.
    bar.Add("Save && close", [&] { ran += "save "; }).Key(K_CTRL | (K_DELTA + 'S'));
    bar.Separator();
    bar.Add(false, "Find", [&] { ran += "find "; }).Key(K_CTRL_F);
    bar.Add("Wrap", [&] { ran += "wrap "; }).Check(true);
    bar.Sub("Recent", [&](Bar& sub) { sub.Add("@last", [&] { ran += "last "; }); });
    MenuItems menu;
    menu.Build(bar);

    struct Row {
        const char* text;  // nullptr: the end of a menu level
        int flags;
        int shortcut;
    };
    const Row expected[] = {
        {"Save &&&& close", FL_MENU_DIVIDER, FL_CTRL | 's'},
        {"Find", FL_MENU_INACTIVE, FL_CTRL | 'f'},
        {"Wrap", FL_MENU_TOGGLE | FL_MENU_VALUE, 0},
        {"Recent", FL_SUBMENU, 0},
        {"@@last", 0, 0},
        {nullptr, 0, 0},
        {nullptr, 0, 0},
    };
    const Fl_Menu_Item* items = menu.Items();
    // The same index walks both arrays, so the built array must hold at least the seven expected
    // rows.
    for (size_t i = 0; i < std::size(expected); i++) {
        const Row& row = expected[i];
        SCOPED_TRACE(i);
        if (!row.text) {
            EXPECT_EQ(items[i].text, nullptr);
            continue;
        }
        ASSERT_NE(items[i].text, nullptr);
        EXPECT_STREQ(items[i].text, row.text);
        EXPECT_EQ(items[i].flags, row.flags);
        EXPECT_EQ(items[i].shortcut_, row.shortcut);
    }

    // Rows 0, 2 and 4 are Save, Wrap and last. The order of ran shows that ActionOf returns each
    // row's own lambda.
    for (int i : {0, 2, 4}) {
        std::function<void()> action = menu.ActionOf(&items[i]);
        action();
    }
    EXPECT_EQ(ran, "save wrap last ");
    EXPECT_EQ(menu.ActionOf(&items[3]), nullptr);  // a sub-menu title
    EXPECT_EQ(menu.ActionOf(nullptr), nullptr);
}

// Here no item precedes the separator, so it becomes a row of its own with empty text, marked
// inactive.
TEST(FltkMenuItems, SeparatorAtTheTopIsAnInactiveRowAndEmptyBarIsEmpty) {
    Bar bar;
    bar.Separator();
    bar.Add("Only", [] {});
    MenuItems menu;
    menu.Build(bar);
    EXPECT_STREQ(menu.Items()[0].text, "");
    EXPECT_TRUE(menu.Items()[0].flags & FL_MENU_INACTIVE);
    EXPECT_STREQ(menu.Items()[1].text, "Only");
    EXPECT_EQ(menu.Items()[1].flags, 0);
    EXPECT_FALSE(menu.IsEmpty());

    // Building again replaces the earlier array, and an empty bar leaves nothing in it.
    menu.Build(Bar());
    EXPECT_TRUE(menu.IsEmpty());
}

}  // namespace
