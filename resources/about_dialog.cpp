// SPDX-License-Identifier: MIT
// Dialog 100, the about box: icon, name and version, rights notice, credit,
// the home-page link and the release notes.

#include "resources/resource_tables.h"

namespace talvenik::res::detail {
namespace {

using K = ControlKind;

constexpr ControlTemplate kControls[] = {
    {-1, K::Icon, "128", 11, 17, 20, 20, kNone},
    {-1, K::Static, "TALVENIK Version 0.4a", 40, 10, 119, 8, kLeft | kNoPrefix},
    {-1, K::Static, "著作権 (C) TALVENIK 開発者", 40, 20, 119, 8, kLeft},
    {-1, K::Static, "制作：TALVENIK 開発チーム", 40, 31, 108, 8, kLeft},
    // The address is configured at build time; the about box writes the text.
    {1034, K::Static, "", 40, 43, 189, 8, kLeft | kNotify},
    {1, K::PushButton, "OK", 192, 7, 50, 14, kDefault | kTabStop},
    {1032, K::Edit, "", 7, 57, 235, 83,
     kMultiLine | kReadOnly | kBorder | kVScroll | kHScroll | kTabStop},
};

} // namespace

const DialogTemplate kAboutDialog{
    100, "作ったヘタレ作者とその履歴", 249, 147, kDialogFont, kDialogPointSize, false, kControls,
};

} // namespace talvenik::res::detail
