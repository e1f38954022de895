// SPDX-License-Identifier: MIT
#include "section_id/section_id_profile.h"

namespace talvenik {
namespace {

using W = WeaponClass;

// Holds the constant tables behind the result panel and the item search, and the bounds-checked
// lookups into them. Captions and class names are indexed by WeaponClass, profiles by the ID's
// digit, so a reordered enumerator needs the same move in its tables. Each rare item line is the
// name, then its places in full-width brackets; FindRareItems relies on that bracket and on CR LF
// between lines. The last two fields of a profile are the high and the low class: swapping them
// still compiles but exchanges red and blue.
constexpr std::array<std::string_view, kWeaponClassCount> kLabels = {
    "セイバー",   // Saber
    "ソード",     // Sword
    "ダガー",     // Dagger
    "パルチザン", // Partisan
    "スライサー", // Slicer
    "ハンドガン", // Handgun
    "ライフル",   // Rifle
    "マシンガン", // Machinegun
    "ショット",   // Shot
    "ケイン",     // Cane
    "ロッド",     // Rod
    "ウォンド",   // Wand
};

// Must follow the enumerator order just as kLabels does. An entry too many fails to compile, but a
// missing one does not: the array fills up with empty views, and the classes after the gap get
// their neighbour's name.
constexpr std::array<std::string_view, kWeaponClassCount> kClassNames = {
    "Saber", "Sword",      "Dagger", "Partisan", "Slicer", "Handgun",
    "Rifle", "Machinegun", "Shot",   "Cane",     "Rod",    "Wand",
};

// The four appraisal bonuses an ID can favour.
constexpr std::string_view kGrinder = "グラインダー補正";
// Shared by GREENNILL and PURPLENUM, so an edit of the text changes what the panel shows for both.
constexpr std::string_view kElement = "エレメント補正";
// The bonus of four IDs: SKYLY, PINKAL, REDRIA and ORAN.
constexpr std::string_view kPhoton = "フォトン補正";
// Only YELLOWBOZE has this text. It is the answer for an ID that favours no bonus, and differs
// from the dash that the panel shows when there is no name and so no ID.
constexpr std::string_view kNone = "特になし";

// Indexed by the ID's digit. Ratios in WeaponClass order: Saber, Sword,
// Dagger, Partisan, Slicer, Handgun, Rifle, Machinegun, Shot, Cane, Rod, Wand.
// The highlighted classes are data of their own, not derived from the ratios.
constexpr std::array<SectionIdProfile, kSectionIdCount> kProfiles = {{
    // 0 VIRIDIA
    {
        {13, 6, 7, 10, 1, 13, 6, 6, 11, 13, 7, 7},
        "ショット系を主とし、アギト系、傘が全てそろう。",
        kGrinder,
        "ヴィリディアカード（EP1：坑道：カナバイン）\r\n"
        "フレイムビジット（EP1：遺跡：メラン/EP2：神殿：デルディー）\r\n"
        "マダムノヒガサ（EP2：中央管理区：ギブルス）",
        {0, 128, 0},
        W::Shot,
        W::Slicer,
    },
    // 1 GREENNILL
    {
        {13, 1, 10, 6, 6, 13, 13, 7, 4, 13, 7, 7},
        "ライフル系に強く、RA用アイテムが充実。",
        kElement,
        "DBの剣@3062（EP1：洞窟：ミルリリー）\r\n"
        "ヤスミノコフ3000R（EP1：坑道：ギルチッチ/EP2：中央管理区：シノワスピゲル）\r\n"
        "フロウウェンの大剣@3060（EP2：神殿：ヒルデルト）\r\n"
        "グリニールカード（EP2：宇宙船：グランソーサラー）\r\n"
        "フレイムガーメント（EP2：制御塔：イルギル）",
        {0, 255, 0},
        W::Rifle,
        W::Sword,
    },
    // 2 SKYLY
    {
        {13, 13, 7, 6, 6, 13, 10, 1, 4, 13, 7, 7},
        "大剣を主としたHU用武器が豊富。",
        kPhoton,
        "フロウウェンの大剣@3064（EP1：森：ヒルデルト）\r\n"
        "チェインソード（EP1：洞窟：バルマー/EP2：宇宙船：ダブチッチ）\r\n"
        "スカイリーカード（EP1：遺跡：ダークガンナー）\r\n"
        "ハート・オブ・ポウム（EP2：神殿：ラブ・ラッピー）\r\n"
        "DBの剣@3067（EP2：神殿：クリムゾンアサシン）\r\n"
        "封印ノダチ（EP2：中央管理区：ギ・グー）\r\n"
        "ツインブレイズ（EP2：海底プラント：モルフォス）",
        {0, 255, 255},
        W::Sword,
        W::Machinegun,
    },
    // 3 BLUEFULL
    {
        {13, 7, 6, 13, 6, 13, 7, 7, 4, 13, 10, 1},
        "戦闘用杖をはじめとして、パルチザン系もそろう。",
        kGrinder,
        "インペリアルピック（EP1：森：グルグス・グー/EP2：海底プラント：ドルムダール）\r\n"
        "DBの剣@3069（EP1：遺跡：アラン）\r\n"
        "フロウウェンの大剣@3067（EP2：神殿：ヒルデルト）\r\n"
        "ブルーフルカード（EP2：中央管理区：ウル・ギボン）\r\n",
        {0, 0, 255},
        W::Partisan,
        W::Wand,
    },
    // 4 PURPLENUM
    {
        {13, 3, 10, 3, 6, 13, 7, 13, 5, 13, 7, 7},
        "マシンガンが充実。出る武器のバランスは悪くない。",
        kElement,
        "パープルナムカード（EP1：洞窟：ナノノドラコ）\r\n"
        "フロウウェンの大剣@3073（EP1：坑道：ギルチッチ）\r\n"
        "ヤスミノコフ9000M（EP1：坑道：カヌーン/EP2：神殿：クリムゾンアサシン）\r\n"
        "DBの剣@3064（EP2：海底プラント：ドルムダール）\r\n",
        {200, 0, 200},
        W::Machinegun,
        std::nullopt,
    },
    // 5 PINKAL
    {
        {13, 6, 7, 10, 6, 13, 1, 7, 4, 13, 7, 13},
        "魔法用杖を主とする。また、各種色アンプも出やすい。",
        kPhoton,
        "テクニカルクローサー（EP1：洞窟：ミルリリー/EP2：神殿：ヒルデルト）\r\n"
        "DBの剣@3069（EP1：遺跡：メラン）\r\n"
        "エビルカースト（EP1：遺跡：バルクロー）\r\n"
        "ピンカルカード（EP2：中央管理区：メリルリア）\r\n"
        "フロウウェンの大剣@3077（EP2：海底プラント：シノワゾア）\r\n",
        {255, 0, 255},
        W::Wand,
        W::Rifle,
    },
    // 6 REDRIA
    {
        {13, 7, 1, 7, 10, 13, 7, 7, 8, 13, 7, 7},
        "ほかのIDに比べ、防具/ユニットの質が良い。",
        kPhoton,
        "ゴッド/バトル（EP1：森：ヒルデルト/EP2：中央管理区：ギブルス）\r\n"
        "魔石「イリティスタ」（EP1：森：ヒルデトゥール）\r\n"
        "DBの剣@3073（EP1：坑道：カナバイン）\r\n"
        "ゴッド/テクニック（EP1：遺跡：バルクロー/EP2：神殿：クリムゾンアサシン）\r\n"
        "フロウウェンの大剣@3082（EP2：神殿：ヒルデルト）\r\n"
        "レッドリアカード（EP2：宇宙船：グランソーサラー）",
        {255, 0, 0},
        std::nullopt,
        W::Dagger,
    },
    // 7 ORAN
    {
        {13, 8, 13, 7, 6, 13, 7, 7, 4, 13, 1, 8},
        "ダガーが主。ロッド系以外は平均的。",
        kPhoton,
        "ツインチャクラム（EP1：森：トーロウ/EP2：海底プラント：シノワゾア）\r\n"
        "フロウウェンの大剣@3083（EP1：森：グルグス・グー）\r\n"
        "オランカード（EP1：坑道：ダブチッチ）\r\n"
        "モタブの預言書（EP1：遺跡：ダークブリンガー）\r\n"
        "DBの剣@3070（EP2：宇宙船：デルセイバー）",
        {255, 180, 0},
        W::Dagger,
        W::Rod,
    },
    // 8 YELLOWBOZE
    {
        {13, 7, 7, 7, 7, 13, 7, 7, 5, 13, 7, 7},
        "エネミーパーツがすべてそろう。メセタも出やすい。",
        kNone,
        "DBの剣@3075（EP1：遺跡：クロー）\r\n"
        "フロウウェンの大剣@3084（EP2：神殿：オブリリー）\r\n"
        "イエローブーズカード（EP2：海底プラント：デルデプス）",
        {255, 255, 0},
        std::nullopt,
        std::nullopt,
    },
    // 9 WHITILL
    {
        {13, 6, 6, 6, 13, 13, 6, 10, 1, 13, 7, 6},
        "スライサーが主。リコシリーズがそろう。",
        kGrinder,
        "短銃「ミラ」（EP1：森：トーロウ）\r\n"
        "フロウウェンの大剣@3079（EP1：森：エル・ラッピー）\r\n"
        "扇舞（EP1：洞窟：ナノノドラコ/EP2：海底プラント：モルフォス）\r\n"
        "ホワイティルカード（EP1：坑道：カナバイン）\r\n"
        "DBの剣@3077（EP2：神殿：エル・ラッピー）\r\n"
        "リコのメガネ（EP1：遺跡：デルディー）\r\n"
        "リコのイヤリング（EP1：遺跡：ダークブリンガー）",
        {255, 255, 255},
        W::Slicer,
        W::Shot,
    },
}};

} // namespace

// The caption comes back as a view of a string literal, so callers may keep it without copying. A
// value outside the enumeration, which a cast can produce, gives an empty view instead of a read
// past the table.
std::string_view WeaponClassLabel(WeaponClass c) noexcept {
    const auto i = static_cast<std::size_t>(c);
    return i < kLabels.size() ? kLabels[i] : std::string_view();
}

// Works like WeaponClassLabel but on the ASCII table. Changing a name here changes what a program
// that reads the output has to match, while the window's captions stay as they are.
std::string_view WeaponClassName(WeaponClass c) noexcept {
    const auto i = static_cast<std::size_t>(c);
    return i < kClassNames.size() ? kClassNames[i] : std::string_view();
}

// Returns a reference into the constant table, so the views taken from a profile, such as the
// texts that ResultPanel stores, stay valid after the call. The digit is the index: PURPLENUM,
// with value 4, gets the fifth record.
const SectionIdProfile& GetSectionIdProfile(SectionId id) noexcept {
    const auto digit = static_cast<std::size_t>(id);
    // An out-of-range value can only come from a bad cast; answer with the
    // first profile rather than read past the table.
    return kProfiles[digit < kProfiles.size() ? digit : 0];
}

} // namespace talvenik
