// SPDX-License-Identifier: MIT
// The main window's right-click menu. Each item sends the command of the
// main window's button that does the same.

#include "resources/main_dialog_ids.h"
#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

namespace talvenik::res::detail {
namespace {

constexpr MenuItem kItems[] = {
    {main_dialog::kDataSheetButton, "データシート"},
    {main_dialog::kMagFeedButton, "マグエサ起動"},
    {main_dialog::kElementListButton, "エレメント一覧表示"},
    {main_dialog::kCompanionButton, "オストラベル"},
    {main_dialog::kAboutButton, "アプリケーション情報"},
    {main_dialog::kHelpButton, "ヘルプ（html）"},
    {0, ""},
    {main_dialog::kExitButton, "終了"},
};

} // namespace

const MenuTemplate kMainMenu{kMainMenuId, "メニュー", kItems};

} // namespace talvenik::res::detail
