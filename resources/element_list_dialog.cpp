// SPDX-License-Identifier: MIT
// The element list: eleven fixed blocks, one per weapon special.
// Each block is a heading line and one TAB-indented line per tier, broken by
// bare LFs; the window shows them as they stand.

#include "resources/element_list_dialog_ids.h"
#include "resources/resource_tables.h"

namespace talvenik::res::detail {
namespace {

using K = ControlKind;
using namespace element_list_dialog;

constexpr Style kBlock = kLeft | kGroup;

constexpr ControlTemplate kControls[] = {
    // Left column.
    {-1, K::Static,
     "属性：炎\n\tヒート（基礎40）\n\tファイア（基礎60）\n\tフレイム（基礎80）\n\tバーニング（基礎1"
     "00）",
     7, 7, 86, 41, kBlock},
    {-1, K::Static,
     "属性：凍結\n\tアイス（32%）\n\tフロスト（48%）\n\tフリーズ（64%）\n\tブリザード（80%）", 7,
     51, 86, 41, kBlock},
    {-1, K::Static,
     "属性：感電\n\tショック（基礎40）\n\tサンダー（基礎60）\n\tストーム（基礎80）\n\tテンペスト（"
     "基礎100）",
     7, 96, 86, 41, kBlock},
    {-1, K::Static,
     "属性：麻痺\n\tバインド（32%）\n\tホールド（48%）\n\tシーズ（64%）\n\tアレスト（80%）", 7, 140,
     86, 41, kBlock},
    // Middle column.
    {-1, K::Static,
     "属性：混乱\n\tパニック（28%）\n\tライアット（44%）\n\tハブック（60%）\n\tカオス（76%）", 96,
     7, 86, 41, kBlock},
    {-1, K::Static,
     "属性：即死\n\tディム（48%）\n\tシャドウ（66%）\n\tダーク（78%）\n\tヘル（93%）", 96, 51, 86,
     41, kBlock},
    {-1, K::Static,
     "属性：吸収（HP）\n\tドロー（5%）\n\tドレイン（9%）\n\tフィル（13%）\n\tガッシュ（17%）", 96,
     96, 86, 41, kBlock},
    {-1, K::Static,
     "属性：吸収（TP）\n\tハート（3%）\n\tマインド（4%）\n\tソウル（5%）\n\tガイスト（6%）", 96,
     140, 86, 41, kBlock},
    // Right column, listed out of its top-to-bottom order.
    {-1, K::Static, "属性：強制低下\n\tデビル（1/2）\n\tデーモン（1/4）", 186, 51, 86, 41, kBlock},
    {-1, K::Static, "属性：吸収（EXP）\n\tマスター（8%）\n\tロード（10%）\n\tキング（12%）", 186, 7,
     86, 41, kBlock},
    {-1, K::Static,
     "属性：強攻撃\n\tチャージ（メセタ消費）\n\tスピリット（TP消費）\n\tバーサク（HP消費）", 187,
     96, 86, 41, kBlock},
    {kOkButton, K::PushButton, "OK", 222, 146, 50, 14, kDefault | kHidden | kTabStop},
    {kCloseButton, K::PushButton, "閉じる", 222, 166, 50, 14, kTabStop},
};

} // namespace

const DialogTemplate kElementListDialog{
    kTemplateId, "エレメント一覧", 279, 187, kDialogFont, kDialogPointSize, false, kControls,
};

} // namespace talvenik::res::detail
