// SPDX-License-Identifier: MIT
// The data sheet: 23 category radios, the caption frame with the body field
// inside it, and the abbreviation legend.

#include "resources/data_sheet_dialog_ids.h"
#include "resources/resource_tables.h"

namespace talvenik::res::detail {
namespace {

using K = ControlKind;
using namespace data_sheet_dialog;

// The radios, the frame and the field form one group: no group style before
// the legend, so choosing one radio clears the other 22.
constexpr ControlTemplate kControls[] = {
    {kHunterRadio, K::RadioButton, "HU", 7, 7, 32, 10, kNone},
    {kRangerRadio, K::RadioButton, "RA", 54, 7, 31, 10, kNone},
    {kForceRadio, K::RadioButton, "FO", 98, 7, 31, 10, kNone},
    {kSaberRadio, K::RadioButton, "セイバー", 7, 20, 38, 10, kNone},
    {kSwordRadio, K::RadioButton, "ソード", 54, 20, 31, 10, kNone},
    {kDaggerRadio, K::RadioButton, "ダガー", 98, 20, 31, 10, kNone},
    {kPartisanRadio, K::RadioButton, "パルチザン", 138, 20, 45, 10, kNone},
    {kSlicerRadio, K::RadioButton, "スライサー", 186, 20, 43, 10, kNone},
    {kHandgunRadio, K::RadioButton, "ハンドガン", 7, 33, 41, 10, kNone},
    {kRifleRadio, K::RadioButton, "ライフル", 54, 33, 36, 10, kNone},
    {kShotRadio, K::RadioButton, "ショット", 98, 33, 34, 10, kNone},
    {kMachinegunRadio, K::RadioButton, "マシンガン", 138, 33, 43, 10, kNone},
    {kCaneRadio, K::RadioButton, "ケイン", 7, 46, 33, 10, kNone},
    {kRodRadio, K::RadioButton, "ロッド", 54, 46, 29, 10, kNone},
    {kWandRadio, K::RadioButton, "ウォンド", 98, 46, 34, 10, kNone},
    {kFrameRadio, K::RadioButton, "フレーム", 253, 7, 38, 10, kNone},
    {kArmourRadio, K::RadioButton, "アーマー", 303, 8, 39, 9, kNone},
    {kBarrierRadio, K::RadioButton, "バリア", 253, 20, 31, 10, kNone},
    {kShieldRadio, K::RadioButton, "シールド", 303, 20, 36, 10, kNone},
    {kMedicalRadio, K::RadioButton, "メディカル", 253, 33, 41, 10, kNone},
    {kUnitRadio, K::RadioButton, "ユニット", 303, 33, 33, 10, kNone},
    {kTechniqueRadio, K::RadioButton, "テクニック", 253, 46, 41, 10, kNone},
    {kDifferencesRadio, K::RadioButton, "相違点", 303, 45, 32, 11, kTabStop},
    {kCaptionFrame, K::GroupBox, "Static", 7, 61, 344, 136, kNone},
    {kBodyField, K::Edit, "", 11, 71, 336, 120, kMultiLine | kReadOnly | kAutoVScroll | kVScroll},
    {-1, K::Static,
     "略英語表記…P/パワー　D/デイフェンス　M/マインド　E/イベイト　L/ラック　H/ヒット\r\n"
     "トラップ表記…LVxx↑/+1　LVがxx上がるとトラップ最大数+1",
     7, 204, 244, 18, kLeftNoWrap | kSunken | kGroup},
    {kOkButton, K::PushButton, "OK", 301, 193, 50, 14, kDefault | kTabStop | kHidden | kDisabled},
    {kCloseButton, K::PushButton, "閉じる", 301, 208, 50, 14, kDefault},
};

} // namespace

// The size is in dialog units and fits the controls with a margin of 7: the caption frame ends at
// 7 + 344 = 351 of 358 across, and the close button at 208 + 14 = 222 of 229 down. Moving either
// edge means moving those controls too. The body field's position counts from the dialog, not from
// the frame around it, so the two must be moved together. The false means the sheet is no
// application window of its own. The template only views kControls, whose order is also the tab
// order, so a control inserted there changes how the keyboard moves through the sheet.
const DialogTemplate kDataSheetDialog{
    kTemplateId, "データシート", 358, 229, kDialogFont, kDialogPointSize, false, kControls,
};

} // namespace talvenik::res::detail
