// SPDX-License-Identifier: MIT
// The about box: icon, name and version, rights notice, credit,
// the home-page link and the release notes.

#include "resources/about_dialog_ids.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace talvenik::res::detail {
namespace {

using K = ControlKind;
using namespace about_dialog;

// An icon control names its picture by number, in its text.
constexpr std::string_view kIconText = "128";

constexpr int DecimalValue(std::string_view digits) {
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}
static_assert(DecimalValue(kIconText) == kAppIconId);

constexpr ControlTemplate kControls[] = {
    {-1, K::Icon, kIconText, 11, 17, 20, 20, kNone},
    {-1, K::Static, "TALVENIK Version 0.4a", 40, 10, 119, 8, kLeft | kNoPrefix},
    {-1, K::Static, "著作権 (C) TALVENIK 開発者", 40, 20, 119, 8, kLeft},
    {-1, K::Static, "制作：TALVENIK 開発チーム", 40, 31, 108, 8, kLeft},
    // The address is configured at build time; the about box writes the text.
    {kHomePageLink, K::Static, "", 40, 43, 189, 8, kLeft | kNotify},
    {kOkButton, K::PushButton, "OK", 192, 7, 50, 14, kDefault | kTabStop},
    {kReleaseNotesField, K::Edit, "", 7, 57, 235, 83,
     kMultiLine | kReadOnly | kBorder | kVScroll | kHScroll | kTabStop},
};

} // namespace

const DialogTemplate kAboutDialog{
    kTemplateId, "作ったヘタレ作者とその履歴", 249, 147, kDialogFont, kDialogPointSize, false,
    kControls,
};

} // namespace talvenik::res::detail
