// SPDX-License-Identifier: MIT
// The main window: name field, result panel and the launcher buttons.

#include "resources/main_dialog_ids.h"
#include "resources/resource_tables.h"

namespace talvenik::res::detail {
namespace {

using K = ControlKind;
using namespace main_dialog;

// The twelve drop-ratio cells share one look; each column holds three weapon
// classes, in their order.
constexpr Style kRatio = kCenter | kSunken;
// Only the launcher buttons and the case toggle use this; the hidden OK and cancel buttons spell
// out their own styles.
constexpr Style kButton = kTabStop;

// Positions here depend on each other. Each column of weapon names is a single static with a blank
// line between names, so a name starts about 16 units below the one before, and the ratio cells
// are placed by hand to match: RatioCell(4), number 1010, sits at 104 beside the second name of
// the second column. The first column has a fourth name, level with the remark display at 136.
// Changing the lines of such a static means moving its cells.
constexpr ControlTemplate kControls[] = {
    {kNameField, K::Edit, "", 43, 24, 69, 12, kBorder | kTabStop},
    {kDataSheetButton, K::PushButton, "データシート", 167, 40, 49, 12, kButton},
    {kElementListButton, K::PushButton, "エレメント一覧", 167, 52, 49, 12, kButton},
    {kMagFeedButton, K::PushButton, "マグエサ", 167, 64, 49, 12, kButton},
    {kAboutButton, K::PushButton, "アプリ情報", 216, 40, 49, 12, kButton},
    {kHelpButton, K::PushButton, "ヘルプ（必読）", 216, 52, 49, 12, kButton},
    {kExitButton, K::PushButton, "終了", 216, 64, 49, 12, kButton},
    {kRareItemsField, K::Edit, "", 8, 165, 253, 41,
     kMultiLine | kReadOnly | kVScroll | kWantReturn | kTabStop},
    {kNameLabel, K::Static, "Name", 6, 25, 18, 8, kLeft | kNotify},
    {-1, K::Static, "優遇される鑑定補正", 125, 26, 60, 9, kLeft},
    {kAppraisalBonusDisplay, K::Static, "-", 188, 24, 77, 11, kCenter | kCenterV | kSunken},
    {-1, K::Static, "(Name Size", 7, 39, 34, 8, kLeft},
    {kNameSizeDisplay, K::Static, "0", 40, 39, 9, 8, kCenter | kCenterV},
    {-1, K::Static, "Byte / Max 12 Byte)", 49, 39, 62, 8, kLeft},
    {-1, K::Static, "Section ID", 7, 55, 31, 8, kLeft},
    {kSectionIdDisplay, K::Static, "-", 43, 53, 69, 11, kCenter | kCenterV | kSunken},
    {-1, K::GroupBox, "武器取得比（1=低/13=高）", 5, 77, 261, 75, kNone},
    {-1, K::Static, "セイバー\n\nソード\n\nダガー\n\n備考/特色", 14, 89, 31, 58, kLeft},
    {RatioCell(0), K::Static, "-", 47, 89, 21, 9, kRatio},
    {RatioCell(1), K::Static, "-", 47, 104, 21, 9, kRatio},
    {RatioCell(2), K::Static, "-", 47, 120, 21, 9, kRatio},
    {-1, K::Static, "パルチザン\n\nスライサー\n\nハンドガン", 75, 89, 35, 42, kLeft},
    {RatioCell(3), K::Static, "-", 113, 90, 21, 9, kRatio},
    {RatioCell(4), K::Static, "-", 113, 104, 21, 9, kRatio},
    {RatioCell(5), K::Static, "-", 113, 120, 21, 9, kRatio},
    {-1, K::Static, "ライフル\n\nマシンガン\n\nショット", 141, 89, 33, 42, kLeft},
    {RatioCell(6), K::Static, "-", 178, 90, 21, 9, kRatio},
    {RatioCell(7), K::Static, "-", 178, 105, 21, 9, kRatio},
    {RatioCell(8), K::Static, "-", 178, 121, 21, 9, kRatio},
    {-1, K::Static, "ケイン\n\nロッド\n\nウォンド", 207, 89, 26, 42, kLeft},
    {RatioCell(9), K::Static, "-", 240, 89, 21, 9, kRatio},
    {RatioCell(10), K::Static, "-", 240, 104, 21, 9, kRatio},
    {RatioCell(11), K::Static, "-", 240, 120, 21, 9, kRatio},
    {kRemarkDisplay, K::Static, "", 47, 136, 215, 11, kLeft | kCenterV | kSunken},
    {-1, K::GroupBox, "ID固有レア", 5, 155, 259, 57, kNone},
    // Never shown; the main window swallows Enter and Escape before they could reach them.
    {kOkButton, K::PushButton, "OK", 173, 206, 50, 14, kDefault | kHidden | kTabStop},
    {kCancelButton, K::PushButton, "ｷｬﾝｾﾙ", 220, 206, 50, 14, kHidden | kTabStop},
    {kCompanionButton, K::PushButton, "オストラベル", 117, 40, 49, 12, kButton},
    {-1, K::GroupBox, "", 116, 35, 150, 42, kNone},
    {kWebLinkButton, K::PushButton, "ウェブリンク", 117, 52, 49, 12, kButton},
    {kCaseToggleButton, K::PushButton, "変換", 25, 23, 16, 13, kButton},
};

} // namespace

// The name-size line is built from three statics side by side, ending at 41, 49 and 111, and only
// the middle one has a number to be updated by. The 12 in the last one is plain text, so it has to
// be changed together with kNameFieldByteLimit. The launcher buttons form a grid without gaps, 12
// units high per row, with the second column ending at 216 where the third begins.
const DialogTemplate kMainDialog{
    kTemplateId, "TALVENIK", 274, 239, kDialogFont, kDialogPointSize, true, kControls,
};

} // namespace talvenik::res::detail
