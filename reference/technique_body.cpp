// SPDX-License-Identifier: MIT
// The technique body: nineteen techniques in six sections and a closing note.

#include "reference/data_sheet_texts.h"
#include "reference/sheet_text_builder.h"

#include <string_view>

namespace talvenik::sheet_text {
namespace {

// "　" name, TAB run, description. The four long names take one TAB, every
// other name two.
constexpr ListRow kTechniqueRows[] = {
    Heading("■初級テクニック"),
    {"フォイエ", 2, "敵一匹に向かって炎の玉を発射する。"},
    {"バータ", 2, "貫通性質を持つ冷気を直線状に前方へ発生させる。"},
    {"ゾンデ", 2, "敵一匹に対し、雷を落とす。感電効果あり。"},

    Heading("■中級テクニック"),
    {"ギフォイエ", 1, "術者を中心に円を描くように炎の壁を発生させる。"},
    {"ギバータ", 2, "バータの強化版。隙が大きいが、凍結効果を持つ。"},
    {"ギゾンデ", 2, "術者の前方、広範囲に稲妻を発生させる。感電効果あり。"},

    Heading("■上級テクニック"),
    {"ラフォイエ", 1, "爆発を起こし、対象の敵はもちろん、その周囲の敵をも巻き込む。"},
    {"ラバータ", 2, "術者を中心として全方向に強烈な冷気を発生する。凍結効果あり。"},
    {"ラゾンデ", 2, "術者を中心として全方向に強烈な稲妻を発生する。感電効果あり。"},
    {"グランツ", 2, "光の究極テクニック。光の矢で敵を串刺しにし、大ダメージを与える。"},
    {"メギド", 2, "闇の究極テクニック。完全にヒットした場合、即死を引き起こす。"},

    Heading("■補助テクニック"),
    {"シフタ", 2, "術者の攻撃力を増幅する。LVが高ければ味方にも効果が出る。"},
    {"デバンド", 2, "術者の防御力を増幅する。LVが高ければ味方にも効果が出る。"},
    {"ジェルン", 2, "敵の攻撃力を低下させる。"},
    {"ザルア", 2, "敵の防御力を低下させる。"},

    Heading("■回復/治療テクニック"),
    {"レスタ", 2, "術者のHPを回復する。LVが高ければ効果も上がり、味方にも効果が出る。"},
    {"アンティ", 2, "術者の状態異常を回復する。LVが高ければ効果も上がり、味方にも効果が出る。"},
    {"リバーサー", 1, "死亡した味方を蘇生させる。詠唱の隙が大きいため、使用には注意。"},

    Heading("■移動テクニック"),
    {"リューカー", 1, "シティへ戻るトランスポートを設置する。ただし、往復すると消える。"},

    Note("※基礎知識…各種攻撃/補助テクニックはLV30まで存在する。"
         "ただし、アンティはLV7まで。"
         "リバーサー、リューカーのLVは存在しない。"
         "また、LVが高ければ高いほど効果が高い。"
         "回復/補助テクニックはLV3以上であれば周辺の味方にも効果が現れる。"),
};

constexpr SectionList kTechniques = {"　", kTechniqueRows};

// The list is passed by reference as a template argument, which is why it is a namespace-scope
// constant. The array holds the text's bytes exactly, with no terminating zero.
constexpr auto kTechnicText = Render<kTechniques>();

} // namespace

// This view points into kTechnicText and takes its length from the array. With constinit it is set
// before any dynamic initialisation runs.
constinit const std::string_view kTechnicBody = View(kTechnicText);

} // namespace talvenik::sheet_text
