// SPDX-License-Identifier: MIT
// Dialog 139, the data sheet: 23 category radios, the caption frame 1048 with
// the body field 1049 inside it, and the abbreviation legend.

#include "resources/resource_tables.h"

namespace talvenik::res::detail {
namespace {

using K = ControlKind;

// The radios, the frame and the field form one group: no group style before
// the legend, so choosing one radio clears the other 22.
constexpr ControlTemplate kControls[] = {
    {1042, K::RadioButton, "HU", 7, 7, 32, 10, kNone},
    {1043, K::RadioButton, "RA", 54, 7, 31, 10, kNone},
    {1044, K::RadioButton, "FO", 98, 7, 31, 10, kNone},
    {1052, K::RadioButton, "セイバー", 7, 20, 38, 10, kNone},
    {1053, K::RadioButton, "ソード", 54, 20, 31, 10, kNone},
    {1054, K::RadioButton, "ダガー", 98, 20, 31, 10, kNone},
    {1055, K::RadioButton, "パルチザン", 138, 20, 45, 10, kNone},
    {1056, K::RadioButton, "スライサー", 186, 20, 43, 10, kNone},
    {1058, K::RadioButton, "ハンドガン", 7, 33, 41, 10, kNone},
    {1059, K::RadioButton, "ライフル", 54, 33, 36, 10, kNone},
    {1060, K::RadioButton, "ショット", 98, 33, 34, 10, kNone},
    {1061, K::RadioButton, "マシンガン", 138, 33, 43, 10, kNone},
    {1062, K::RadioButton, "ケイン", 7, 46, 33, 10, kNone},
    {1063, K::RadioButton, "ロッド", 54, 46, 29, 10, kNone},
    {1064, K::RadioButton, "ウォンド", 98, 46, 34, 10, kNone},
    {1069, K::RadioButton, "フレーム", 253, 7, 38, 10, kNone},
    {1068, K::RadioButton, "アーマー", 303, 8, 39, 9, kNone},
    {1071, K::RadioButton, "バリア", 253, 20, 31, 10, kNone},
    {1070, K::RadioButton, "シールド", 303, 20, 36, 10, kNone},
    {1066, K::RadioButton, "メディカル", 253, 33, 41, 10, kNone},
    {1072, K::RadioButton, "ユニット", 303, 33, 33, 10, kNone},
    {1073, K::RadioButton, "テクニック", 253, 46, 41, 10, kNone},
    {1078, K::RadioButton, "相違点", 303, 45, 32, 11, kTabStop},
    {1048, K::GroupBox, "Static", 7, 61, 344, 136, kNone},
    {1049, K::Edit, "", 11, 71, 336, 120, kMultiLine | kReadOnly | kAutoVScroll | kVScroll},
    {-1, K::Static,
     "略英語表記…P/パワー　D/デイフェンス　M/マインド　E/イベイト　L/ラック　H/ヒット\r\n"
     "トラップ表記…LVxx↑/+1　LVがxx上がるとトラップ最大数+1",
     7, 204, 244, 18, kLeftNoWrap | kSunken | kGroup},
    {1, K::PushButton, "OK", 301, 193, 50, 14, kDefault | kTabStop | kHidden | kDisabled},
    {2, K::PushButton, "閉じる", 301, 208, 50, 14, kDefault},
};

} // namespace

const DialogTemplate kDataSheetDialog{
    139, "データシート", 358, 229, kDialogFont, kDialogPointSize, false, kControls,
};

} // namespace talvenik::res::detail
