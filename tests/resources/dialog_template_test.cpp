// SPDX-License-Identifier: MIT
// Rules every dialog template keeps, whatever its contents.

#include "tests/resources/template_test_support.h"

#include "resources/resource_ids.h"

#include <set>
#include <string>

namespace talvenik::res::test {
namespace {

class EveryDialog : public ::testing::TestWithParam<int> {
protected:
    const DialogTemplate& dialog() const { return Dialog(GetParam()); }
};

TEST_P(EveryDialog, IsFoundUnderItsOwnNumber) {
    const DialogTemplate* found = FindDialogTemplate(GetParam());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, GetParam());
    EXPECT_FALSE(found->caption.empty());
    EXPECT_EQ(found->fontFace, "ＭＳ Ｐゴシック");
    EXPECT_EQ(found->pointSize, 9);
    EXPECT_FALSE(found->controls.empty());
}

TEST_P(EveryDialog, ControlIdsAreUniqueExceptTheAnonymous) {
    std::set<int> seen;
    for (const ControlTemplate& control : dialog().controls) {
        EXPECT_TRUE(control.id == -1 || control.id > 0) << control.id;
        if (control.id != -1) {
            EXPECT_TRUE(seen.insert(control.id).second) << "id " << control.id << " twice";
        }
    }
}

TEST_P(EveryDialog, EveryControlLiesInsideTheDialog) {
    for (const ControlTemplate& control : dialog().controls) {
        SCOPED_TRACE(std::string(control.text) + " id " + std::to_string(control.id));
        EXPECT_GE(control.x, 0);
        EXPECT_GE(control.y, 0);
        EXPECT_GT(control.cx, 0);
        EXPECT_GT(control.cy, 0);
        EXPECT_LE(control.x + control.cx, dialog().cx);
        EXPECT_LE(control.y + control.cy, dialog().cy);
    }
}

// Style flags that belong to one kind of control must not turn up on another:
// a slip in a transcribed row shows up here.
TEST_P(EveryDialog, FlagsMatchTheKindOfControl) {
    const Style staticOnly =
        kLeft | kLeftNoWrap | kCenter | kCenterV | kSunken | kNotify | kNoPrefix;
    const Style editOnly =
        kMultiLine | kReadOnly | kVScroll | kHScroll | kAutoVScroll | kAutoHScroll | kWantReturn;
    const Style sliderOnly = kNoTicks | kBothSides;
    for (const ControlTemplate& control : dialog().controls) {
        SCOPED_TRACE(std::string(control.text) + " id " + std::to_string(control.id));
        if (control.kind != ControlKind::Static) {
            EXPECT_FALSE(Has(control.style, staticOnly));
        }
        if (control.kind != ControlKind::Edit) {
            EXPECT_FALSE(Has(control.style, editOnly));
        }
        if (control.kind != ControlKind::Slider) {
            EXPECT_FALSE(Has(control.style, sliderOnly));
        }
        if (control.kind != ControlKind::PushButton) {
            EXPECT_FALSE(Has(control.style, kDefault));
        }
        if (control.kind == ControlKind::Static) {
            // Exactly one horizontal alignment.
            const int alignments = Has(control.style, kLeft) + Has(control.style, kLeftNoWrap) +
                                   Has(control.style, kCenter);
            EXPECT_EQ(alignments, 1);
        }
        if (control.kind == ControlKind::Icon) {
            EXPECT_NE(FindIconResource(std::stoi(std::string(control.text))), nullptr);
        }
    }
}

// Enter presses the default button: OK is it everywhere, and no dialog has
// two default buttons that could both take the press.
TEST_P(EveryDialog, OkIsTheDefaultButtonAndNoOtherEnabledOneCompetes) {
    const ControlTemplate* ok = Control(dialog(), kOkCommand);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->kind, ControlKind::PushButton);
    EXPECT_EQ(ok->text, "OK");
    EXPECT_TRUE(Has(ok->style, kDefault));
    int enabledDefaults = 0;
    for (const ControlTemplate& control : dialog().controls)
        if (Has(control.style, kDefault) && !Has(control.style, kDisabled))
            ++enabledDefaults;
    EXPECT_LE(enabledDefaults, 1);
}

TEST_P(EveryDialog, OnlyTheMainWindowHasATaskbarEntry) {
    EXPECT_EQ(dialog().taskbarEntry, GetParam() == main_dialog::kTemplateId);
}

INSTANTIATE_TEST_SUITE_P(Templates, EveryDialog, ::testing::ValuesIn(kDialogIds));

TEST(DialogLookup, UnknownNumbersFindNothing) {
    // Numbers of other resources and of controls, and the one after the last
    // dialog's.
    for (int id : {0, -1, kOkCommand, kAboutItemTextId, kAppIconId, kMoveCursorId, kMainMenuId,
                   data_sheet_dialog::kTemplateId + 1, main_dialog::kNameField})
        EXPECT_EQ(FindDialogTemplate(id), nullptr) << id;
}

// Most dialogs keep an OK button only as Enter's target and never show it; the
// about box is the one that closes with it.
TEST(DialogLookup, OkIsHiddenEverywhereButTheAboutBox) {
    for (int id : kDialogIds) {
        const ControlTemplate* ok = Control(Dialog(id), kOkCommand);
        ASSERT_NE(ok, nullptr) << id;
        EXPECT_EQ(Has(ok->style, kHidden), id != about_dialog::kTemplateId) << id;
    }
}

} // namespace
} // namespace talvenik::res::test
