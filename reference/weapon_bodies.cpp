// SPDX-License-Identifier: MIT
// The twelve weapon bodies: five tiers each, one per photon colour.

#include "reference/data_sheet_texts.h"
#include "reference/sheet_text_builder.h"

#include <array>
#include <string_view>

namespace talvenik::sheet_text {
namespace {

// A requirement is a stat letter and a value; a bonus a stat letter, a sign
// and a number. Only the cane, rod, wand, sword and shot bodies carry a bonus,
// and a body that has one has it in every tier.
struct WeaponTier {
    // The values are kept as text and copied unchanged, so a tier can hold "NONE" or "-" as easily
    // as a number.
    std::string_view name;
    std::string_view requirement; // 装備条件
    std::string_view grindLimit;  // 強化限界
    std::string_view accuracy;    // 命中
    // The default lets a table leave out the fifth value, and Compose then drops the whole 補正
    // column.
    std::string_view bonus = {};  // 補正, empty where the body has none
};

using WeaponBody = std::array<WeaponTier, 5>;

// Indexed by a tier's position, so the order of rows in a table decides each weapon's colour. It
// needs as many entries as WeaponBody has tiers.
constexpr std::array<std::string_view, 5> kPhotonColours = {"緑", "青", "紫", "赤", "黄"};

constexpr void Compose(TextSink& out, const WeaponBody& body) {
    for (std::size_t i = 0; i < body.size(); ++i) {
        const WeaponTier& tier = body[i];
        // The break comes before every tier but the first, so the body ends on its last tier's
        // text and not on a blank line.
        if (i > 0)
            out.EmptyLine();
        out.Line(tier.name);
        out.Line(kPhotonColours[i], "フォトン", "　装備条件：", tier.requirement, "　強化限界：",
                 tier.grindLimit, "　命中：", tier.accuracy);
        // Put continues the line that Line has just written, where another Line call would move
        // the bonus to a row of its own. Only an empty text is skipped; "-" counts as a bonus and
        // is printed.
        if (!tier.bonus.empty()) {
            out.Put("　補正：");
            out.Put(tier.bonus);
        }
    }
}

// Tiers 緑, 青, 紫, 赤, 黄: name, requirement, grind limit, accuracy[, bonus]
constexpr WeaponBody kSavers = {{
    {"セイバー", "P30", "35", "30"},
    {"ブランド", "P90", "32", "33"},
    {"バスター", "P155", "30", "35"},
    {"パラッシュ", "P233", "26", "38"},
    {"グラディウス", "P296", "18", "40"},
}};

constexpr WeaponBody kSwords = {{
    {"ソード", "P82", "46", "15", "E-5"},
    {"ギガッシュ", "P169", "32", "18", "E-5"},
    {"ブレイカー", "P258", "18", "20", "E-10"},
    {"クレイモア", "P316", "16", "23", "E-10"},
    {"キャリバー", "P371", "10", "25", "E-10"},
}};

constexpr WeaponBody kDaggers = {{
    {"ダガー", "P65", "65", "20"},
    {"ナイフ", "P117", "50", "22"},
    {"ブレイド", "P182", "35", "24"},
    {"エッジ", "P281", "25", "26"},
    {"リッパー", "P340", "15", "28"},
}};

constexpr WeaponBody kPartisans = {{
    {"パルチザン", "P124", "35", "20"},
    {"ハルベルト", "P192", "30", "23"},
    {"グレイブ", "P286", "25", "26"},
    {"パルディス", "P335", "20", "29"},
    {"グングニル", "P450", "10", "32"},
}};

constexpr WeaponBody kSlicers = {{
    {"スライサー", "P135", "20", "13"},
    {"スピナー", "P204", "20", "16"},
    {"カッター", "P302", "15", "19"},
    {"ソーサー", "P395", "15", "22"},
    {"ディスカ", "P476", "10", "25"},
}};

constexpr WeaponBody kGuns = {{
    {"ハンドガン", "H68", "75", "26"},
    {"オートガン", "H78", "50", "29"},
    {"ロックガン", "H88", "35", "31"},
    {"レールガン", "H98", "25", "33"},
    {"レイガン", "H108", "15", "35"},
}};

constexpr WeaponBody kRifles = {{
    {"ライフル", "H72", "65", "38"},
    {"スナイパー", "H83", "55", "41"},
    {"ブラスター", "H100", "45", "44"},
    {"ビーム", "H106", "35", "47"},
    {"レーザー", "H115", "25", "50"},
}};

constexpr WeaponBody kShots = {{
    {"ショット", "H85", "20", "27", "E-10"},
    {"スプレッド", "H90", "20", "28", "E-10"},
    {"キャノン", "H102", "15", "30", "E-20"},
    {"ランチャー", "H112", "15", "31", "E-20"},
    {"アームズ", "H120", "10", "33", "E-20"},
}};

// An accuracy of "0" is printed like any other value, because only the bonus is tested for being
// empty.
constexpr WeaponBody kMachineguns = {{
    {"マシンガン", "H79", "9", "0"},
    {"アサルト", "H87", "9", "3"},
    {"リピーター", "H97", "9", "6"},
    {"ガトリング", "H109", "9", "9"},
    {"バルカン", "H117", "9", "12"},
}};

// The three technique weapons have no fifth tier; the sheet shows a blank one.
constexpr WeaponTier kNoFifthTier = {"NONE", "-", "-", "-", "-"};

constexpr WeaponBody kCanes = {{
    {"ケイン", "M50", "55", "30", "E+5"},
    {"ステッキ", "M150", "40", "32", "E+10"},
    {"メイス", "M300", "25", "33", "E+15"},
    {"クラブ", "M420", "10", "35", "E+20"},
    kNoFifthTier,
}};

constexpr WeaponBody kRods = {{
    {"ロッド", "M80", "75", "35", "D+5"},
    {"ボール", "M200", "50", "37", "D+10"},
    {"バイラー", "M340", "30", "38", "D+15"},
    {"ストライカー", "M450", "20", "39", "D+20"},
    kNoFifthTier,
}};

constexpr WeaponBody kWands = {{
    {"ウォンド", "M114", "15", "25", "M+5"},
    {"スタッフ", "M250", "15", "27", "M+10"},
    {"バトン", "M380", "10", "28", "M+15"},
    {"セプター", "M460", "10", "30", "M+20"},
    kNoFifthTier,
}};

// All twelve tables share one type, but Render is instantiated for each object, so each text gets
// an array of its own exact length. The tables have to be defined above these lines, since their
// contents are read during compilation.
constexpr auto kSaverText = Render<kSavers>();
constexpr auto kSwordText = Render<kSwords>();
constexpr auto kDaggerText = Render<kDaggers>();
constexpr auto kPartisanText = Render<kPartisans>();
constexpr auto kSlicerText = Render<kSlicers>();
constexpr auto kGunText = Render<kGuns>();
constexpr auto kRifleText = Render<kRifles>();
constexpr auto kShotText = Render<kShots>();
constexpr auto kMachinegunText = Render<kMachineguns>();
constexpr auto kCaneText = Render<kCanes>();
constexpr auto kRodText = Render<kRods>();
constexpr auto kWandText = Render<kWands>();

} // namespace

// Each view refers to the array rendered from its own table and copies nothing. The types of all
// twelve are the same, so the compiler would not notice two being exchanged; table, text and body
// names have to be matched by eye when one is added. None of the texts ends in a zero byte, so a
// reader has to use the view's length.
constinit const std::string_view kSaverBody = View(kSaverText);
constinit const std::string_view kSwordBody = View(kSwordText);
constinit const std::string_view kDaggerBody = View(kDaggerText);
constinit const std::string_view kPartisanBody = View(kPartisanText);
constinit const std::string_view kSlicerBody = View(kSlicerText);
constinit const std::string_view kGunBody = View(kGunText);
constinit const std::string_view kRifleBody = View(kRifleText);
constinit const std::string_view kShotBody = View(kShotText);
constinit const std::string_view kMachinegunBody = View(kMachinegunText);
constinit const std::string_view kCaneBody = View(kCaneText);
constinit const std::string_view kRodBody = View(kRodText);
constinit const std::string_view kWandBody = View(kWandText);

} // namespace talvenik::sheet_text
