// SPDX-License-Identifier: MIT
// The main window's right-click menu and the string table.

#include "tests/resources/template_test_support.h"

#include "resources/about_dialog_ids.h"
#include "resources/data_sheet_dialog_ids.h"
#include "resources/element_list_dialog_ids.h"
#include "resources/main_dialog_ids.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <set>

namespace talvenik::res::test {
namespace {

// Looks up the main menu and the string table by number and holds what comes back against the main
// window's template, so that a menu entry cannot drift away from its button. Each menu test
// fetches the menu anew and asserts that it exists before reading it, so the tests run in any
// order. A command of 0 stands for a separator throughout.
TEST(MainMenu, EveryCommandIsOneOfTheMainWindowsButtons) {
    const MenuTemplate* menu = FindMenuTemplate(kMainMenuId);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->id, kMainMenuId);
    EXPECT_FALSE(menu->popupText.empty());
    std::set<int> commands;
    for (const MenuItem& item : menu->items) {
        if (item.command == 0) {
            // A separator carries no text. It is skipped before the set and the button lookup, as
            // no button belongs to it.
            EXPECT_TRUE(item.text.empty());
            continue;
        }
        EXPECT_FALSE(item.text.empty()) << item.command;
        EXPECT_TRUE(commands.insert(item.command).second) << item.command << " twice";
        const ControlTemplate* button = Control(Dialog(main_dialog::kTemplateId), item.command);
        ASSERT_NE(button, nullptr) << item.command;
        EXPECT_EQ(button->kind, ControlKind::PushButton) << item.command;
        EXPECT_FALSE(Has(button->style, kHidden)) << item.command;
    }
    // Seven distinct commands, separators not counted. A new menu entry has to raise this number
    // too.
    EXPECT_EQ(commands.size(), 7u);
}

// The web link and the case toggle are buttons only.
TEST(MainMenu, LeavesOutTheButtonOnlyCommands) {
    const MenuTemplate* menu = FindMenuTemplate(kMainMenuId);
    ASSERT_NE(menu, nullptr);
    for (const MenuItem& item : menu->items)
        EXPECT_TRUE(item.command != main_dialog::kWebLinkButton &&
                    item.command != main_dialog::kCaseToggleButton)
            << item.command;
}

TEST(MainMenu, OneSeparatorSetsExitApart) {
    const MenuTemplate* menu = FindMenuTemplate(kMainMenuId);
    ASSERT_NE(menu, nullptr);
    const auto& items = menu->items;
    // The size is unsigned: with fewer than two items, size() - 2 below would wrap round to a huge
    // index.
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](auto& i) { return i.command == 0; }), 1);
    EXPECT_EQ(items[items.size() - 1].command, main_dialog::kExitButton);
    EXPECT_EQ(items[items.size() - 2].command, 0);
    EXPECT_NE(items.front().command, 0);
}

TEST(MainMenu, UnknownMenusFindNothing) {
    for (int id : {0, -1, about_dialog::kTemplateId, kAboutItemTextId, main_dialog::kTemplateId,
                   element_list_dialog::kTemplateId, data_sheet_dialog::kTemplateId})
        EXPECT_EQ(FindMenuTemplate(id), nullptr) << id;
}

TEST(StringTable, AboutItemCarriesItsMnemonic) {
    const std::string_view text = LoadResourceString(kAboutItemTextId);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("(&A)"), std::string_view::npos);
    EXPECT_TRUE(text.starts_with("TALVENIK "));
}

// A missing string comes back as an empty view, so emptiness is the only sign of an unknown
// number.
TEST(StringTable, UnknownStringsAreEmpty) {
    for (int id : {0, -1, about_dialog::kTemplateId, main_dialog::kTemplateId, kMainMenuId})
        EXPECT_TRUE(LoadResourceString(id).empty()) << id;
}

} // namespace
} // namespace talvenik::res::test
