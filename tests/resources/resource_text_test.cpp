// SPDX-License-Identifier: MIT
// Every text the resources hold must reach the platform's code page and come
// back unchanged; the walk over them must not miss a template, menu or string.

#include "platform/cp932.h"
#include "resources/build_config.h"
#include "resources/resource_ids.h"
#include "tests/resources/template_test_support.h"

#include <set>
#include <string>
#include <vector>

namespace talvenik::res::test {
namespace {

std::vector<std::string> AllTexts() {
    std::vector<std::string> texts;
    ForEachResourceText(
        [](std::string_view text, void* context) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(text);
        },
        &texts);
    return texts;
}

TEST(ResourceTexts, EveryTextRoundTripsThroughCp932) {
    const auto texts = AllTexts();
    ASSERT_FALSE(texts.empty());
    for (const std::string& text : texts) {
        const Cp932Encoding encoded = EncodeCp932(text);
        ASSERT_TRUE(encoded.ok()) << text << ": " << CodePointName(*encoded.unencodable)
                                  << " at byte " << encoded.errorOffset;
        EXPECT_EQ(DecodeCp932(encoded.bytes), text);
    }
}

TEST(ResourceTexts, WalkVisitsEveryTemplateMenuAndString) {
    const auto texts = AllTexts();
    const std::multiset<std::string> seen(texts.begin(), texts.end());
    auto visited = [&](std::string_view text) { return seen.count(std::string(text)) > 0; };
    std::size_t expected = 0;
    for (int id : kDialogIds) {
        const DialogTemplate& dialog = Dialog(id);
        EXPECT_TRUE(visited(dialog.caption)) << id;
        EXPECT_TRUE(visited(dialog.fontFace)) << id;
        for (const ControlTemplate& control : dialog.controls)
            EXPECT_TRUE(visited(control.text)) << id << ": " << control.text;
        expected += 2 + dialog.controls.size();
    }
    const MenuTemplate* menu = FindMenuTemplate(kMainMenuId);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(visited(menu->popupText));
    for (const MenuItem& item : menu->items)
        EXPECT_TRUE(visited(item.text)) << item.command;
    expected += 1 + menu->items.size();
    EXPECT_TRUE(visited(LoadResourceString(kAboutItemTextId)));
    expected += 1;
    EXPECT_EQ(texts.size(), expected);
}

// A text that the code page cannot hold is caught by the round trip, not
// passed through: the test above would see it.
TEST(ResourceTexts, RoundTripCheckRejectsWhatCp932CannotHold) {
    EXPECT_FALSE(EncodeCp932("属性：炎 🔥").ok());
    EXPECT_FALSE(EncodeCp932("\u00e9").ok());
}

// Both addresses are opened through the shell and shown in the about box.
TEST(ConfiguredAddresses, AreNonEmptyPrintableAscii) {
    for (std::string_view address : {config::kProgramPage, config::kHomePage}) {
        EXPECT_FALSE(address.empty());
        for (char c : address)
            EXPECT_TRUE(c > ' ' && c < 0x7F) << address;
        EXPECT_TRUE(EncodeCp932(address).ok()) << address;
    }
}

} // namespace
} // namespace talvenik::res::test
