/*
 * Tests menus made by builder callbacks. Bar::Build runs a builder and keeps the entries in the
 * order they were added, with their check, enabled and submenu state. Bar::FindKey runs the
 * builders again on every call, going down into submenus, and runs the action of an enabled entry
 * with the key. MenuBar keeps its builder for HotKey, and KeyName turns key codes into readable
 * names.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/Bar.h"

using namespace ui;

namespace {

// The Open entry sits before a separator and Last sits two levels down. Both are found, so neither
// the separator nor the depth stops the search.
TEST(Bar, FindKeyGoesIntoSubMenusAndRunsTheBuildersEachTime) {
    int builds = 0;
    std::string ran;
    bool findEnabled = false;
    MenuBuilder menu = [&](Bar& bar) {
        ++builds;
        bar.Sub("File", [&](Bar& sub) {
            sub.Add("Open", [&] { ran += "open "; }).Key(K_CTRL | (K_DELTA + 'O'));
            sub.Separator();
            sub.Sub("Recent", [&](Bar& deeper) { deeper.Add("Last", [&] { ran += "last "; }).Key(K_F1 + 4); });
        });
        bar.Sub("Edit", [&](Bar& sub) { sub.Add(findEnabled, "Find", [&] { ran += "find "; }).Key(K_CTRL_F); });
    };
    struct Case {
        dword key;
        bool found;
        const char* ran;
    };
    // A disabled entry is neither found nor run, and a key without an entry, or 0, finds nothing.
    const Case cases[] = {
        {K_CTRL | (K_DELTA + 'O'), true, "open "},
        {K_F1 + 4, true, "last "},
        {K_CTRL_F, false, ""},  // disabled
        {K_CTRL_E, false, ""},
        {0, false, ""},
    };
    for (const Case& c : cases) {
        ran.clear();
        EXPECT_EQ(Bar::FindKey(menu, c.key), c.found);
        EXPECT_EQ(ran, c.ran);
    }
    // Because FindKey calls the builders again, the change to findEnabled takes effect without
    // rebuilding anything.
    findEnabled = true;  // the builders read the state anew
    EXPECT_TRUE(Bar::FindKey(menu, K_CTRL_F));
    EXPECT_EQ(ran, "find ");
    EXPECT_GT(builds, 1);
}

TEST(Bar, BuildKeepsEntriesInOrderWithTheirState) {
    Bar bar = Bar::Build([](Bar& b) {
        b.Add("Advanced", [] {}).Check(true);
        b.Separator();
        b.Add(false, "Disabled", [] {});
        b.Sub("More", [](Bar&) {});
    });
    const auto& e = bar.GetEntries();
    // The submenu with an empty builder still counts as one Sub entry.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_TRUE(e[0].isCheck);
    EXPECT_TRUE(e[0].checked);
    EXPECT_EQ(e[1].type, MenuEntry::Separator);
    EXPECT_FALSE(e[2].enabled);
    EXPECT_EQ(e[3].type, MenuEntry::Sub);
    EXPECT_EQ(e[3].text, "More");
}

TEST(MenuBar, HotKeyUsesTheStripsBuilder) {
    MenuBar menu;
    int found = 0;
    menu.Set([&](Bar& bar) { bar.Sub("Edit", [&](Bar& sub) { sub.Add("Find", [&] { ++found; }).Key(K_CTRL_F); }); });
    // The strip holds only the top-level Edit entry, yet HotKey finds Find inside it.
    ASSERT_EQ(menu.GetBar().GetEntries().size(), 1u);
    EXPECT_TRUE(menu.HotKey(K_CTRL_F));
    EXPECT_EQ(found, 1);
    menu.Disable();
    // A disabled menu bar answers no hot keys.
    EXPECT_FALSE(menu.HotKey(K_CTRL_F));
}

TEST(Keys, Names) {
    char buf[32];
    // Named from the code: Ctrl+F, Shift+Tab, and F3 for K_F1 + 2.
    EXPECT_STREQ(KeyName(K_CTRL_F, buf, sizeof buf), "Ctrl+F");
    EXPECT_STREQ(KeyName(K_SHIFT_TAB, buf, sizeof buf), "Shift+Tab");
    EXPECT_STREQ(KeyName(K_F1 + 2, buf, sizeof buf), "F3");
}

}  // namespace
