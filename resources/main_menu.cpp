// SPDX-License-Identifier: MIT
// Menu 138, the main window's right-click menu, and the string table.

#include "resources/resource_tables.h"

namespace talvenik::res::detail {
namespace {

constexpr MenuItem kItems[] = {
    {1038, "データシート"},
    {1022, "マグエサ起動"},
    {1035, "エレメント一覧表示"},
    {1039, "オストラベル"},
    {3, "アプリケーション情報"},
    {32771, "ヘルプ（html）"},
    {0, ""},
    {57665, "終了"},
};

} // namespace

const MenuTemplate kMainMenu{138, "メニュー", kItems};

} // namespace talvenik::res::detail
