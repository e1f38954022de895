// SPDX-License-Identifier: MIT
// The hunter, ranger and force bodies: four class entries each.

#include "reference/data_sheet_texts.h"
#include "reference/sheet_text_builder.h"

#include <array>
#include <string_view>

namespace talvenik::sheet_text {
namespace {

// Builds the three class bodies at compile time from tables of four entries each. Names, material
// limits and stat limits print the same way for every class; only the closing section varies, and
// the kind stored in it picks its lines. TechniqueLimits, FavouredTechniques and TrapSteps fill
// that section inside the tables, the two Compose overloads turn an entry and a body into lines,
// and Render keeps the result in constants that the exported views point into.
struct BaseStats {
    int attack;  // 攻撃力
    int defence; // 防御力
    int mind;    // 精神力
    int hit;     // 命中力
    int evade;   // 回避力
};

// How an entry ends: the technique limits of a human or newman hunter or
// ranger, the favoured techniques of a force, or an android's trap steps
// (the maximum of that trap rises by one every n levels).
struct ClosingSection {
    enum class Kind { TechniqueLimits, FavouredTechniques, TrapSteps };

    // Says which of the fields below hold data; the others stay empty or zero and Compose does not
    // read them.
    Kind kind;
    std::string_view levels;        // TechniqueLimits
    std::string_view techniques;    // unusable (TechniqueLimits) or favoured ones
    std::array<int, 3> trapSteps{}; // ダメージ, フリーズ, コンフューズ
};

constexpr ClosingSection TechniqueLimits(std::string_view levels, std::string_view unusable) {
    return {ClosingSection::Kind::TechniqueLimits, levels, unusable};
}

constexpr ClosingSection FavouredTechniques(std::string_view favoured) {
    return {ClosingSection::Kind::FavouredTechniques, {}, favoured};
}

// The arguments follow the order of trapSteps, which Compose prints by index, so swapping two
// would put a step under the wrong trap's name.
constexpr ClosingSection TrapSteps(int damage, int freeze, int confuse) {
    return {ClosingSection::Kind::TrapSteps, {}, {}, {damage, freeze, confuse}};
}

// The tables fill these fields by position, so swapping two neighbouring ints here would still
// compile and print values under the wrong labels.
struct ClassEntry {
    std::string_view name;
    int pdmelMaterials; // PDMELマテリアル合計
    int hpMaterials;    // HPマテリアル
    BaseStats limits;
    ClosingSection closing;
};

using ClassBody = std::array<ClassEntry, 4>;

constexpr void ComposeNumberLine(TextSink& out, std::string_view field, int value) {
    out.Line("　", field, "：");
    out.PutNumber(value);
}

// HUcast's damage step of 11 prints as ダメージ：LV11↑/+1 after the ideographic space that indents it.
constexpr void ComposeTrapLine(TextSink& out, std::string_view trap, int step) {
    out.Line("　", trap, "：LV");
    out.PutNumber(step);
    out.Put("↑/+1");
}

// Ten lines come before the closing section, which adds three, or four for traps, so an entry
// takes 13 or 14 lines.
constexpr void Compose(TextSink& out, const ClassEntry& entry) {
    out.Line("■", entry.name);
    out.Line("マテリアル限界");
    ComposeNumberLine(out, "PDMELマテリアル合計", entry.pdmelMaterials);
    ComposeNumberLine(out, "HPマテリアル", entry.hpMaterials);
    out.Line("基本ステータス限界値");
    ComposeNumberLine(out, "攻撃力", entry.limits.attack);
    ComposeNumberLine(out, "防御力", entry.limits.defence);
    ComposeNumberLine(out, "精神力", entry.limits.mind);
    ComposeNumberLine(out, "命中力", entry.limits.hit);
    ComposeNumberLine(out, "回避力", entry.limits.evade);

    const ClosingSection& closing = entry.closing;
    // There is no default, so a kind added without a case here would print no closing section.
    switch (closing.kind) {
    case ClosingSection::Kind::TechniqueLimits:
        out.Line("テクニック");
        out.Line("　", closing.levels);
        out.Line("　使用不可：", closing.techniques);
        break;
    case ClosingSection::Kind::FavouredTechniques:
        out.Line("テクニック");
        out.Line("　全習得可能");
        out.Line("　得意テクニック：", closing.techniques);
        break;
    case ClosingSection::Kind::TrapSteps:
        out.Line("トラップ");
        ComposeTrapLine(out, "ダメージ", closing.trapSteps[0]);
        ComposeTrapLine(out, "フリーズ", closing.trapSteps[1]);
        ComposeTrapLine(out, "コンフューズ", closing.trapSteps[2]);
        break;
    }
}

constexpr void Compose(TextSink& out, const ClassBody& body) {
    for (std::size_t i = 0; i < body.size(); ++i) {
        // The blank line goes before every entry but the first, so a body neither starts nor ends
        // with one. The hunters come to 13 + 13 + 14 + 14 lines and three blank ones, 57 in all.
        if (i > 0)
            out.EmptyLine();
        Compose(out, body[i]);
    }
}

// name, PDMEL, HP, {攻撃力, 防御力, 精神力, 命中力, 回避力}, closing section
constexpr ClassBody kHunters = {{
    {"HUmar",
     250,
     125,
     {1397, 579, 732, 200, 756},
     TechniqueLimits("攻撃/補助テクニック各種：LV15まで　アンティ：LV5",
                     "グランツ、メギド、シフタ、デバンド、リバーサー")},
    {"HUnewarl",
     150,
     125,
     {1237, 589, 1177, 199, 811},
     TechniqueLimits("攻撃/補助テクニック各種：LV20まで　アンティ：LV7",
                     "グランツ、メギド、リバーサー")},
    {"HUcast", 150, 125, {1639, 601, 0, 191, 660}, TrapSteps(11, 7, 7)},
    {"HUcaseal", 150, 125, {1301, 525, 0, 218, 877}, TrapSteps(9, 10, 10)},
}};

// The size is fixed at four: a fifth entry would not compile, but a missing one would, and would
// print as a nameless entry of zeros.
constexpr ClassBody kRangers = {{
    {"RAmar",
     250,
     125,
     {1260, 515, 665, 249, 715},
     TechniqueLimits("攻撃/補助テクニック各種：LV15まで　アンティ：LV5",
                     "グランツ、メギド、ジェルン、ザルア、リバーサー")},
    {"RAmarl",
     250,
     125,
     {1145, 577, 1031, 241, 900},
     TechniqueLimits("攻撃/補助テクニック：LV20まで　アンティ：LV7",
                     "グランツ、メギド、リバーサー")},
    {"RAcast", 150, 125, {1350, 606, 0, 224, 699}, TrapSteps(7, 9, 11)},
    {"RAcaseal", 150, 125, {1175, 688, 0, 231, 787}, TrapSteps(7, 11, 9)},
}};

constexpr ClassBody kForces = {{
    {"FOmar",
     250,
     125,
     {1002, 470, 1340, 163, 651},
     FavouredTechniques("中級テクニック、グランツ、シフタ、デバンド")},
    {"FOmarl",
     250,
     125,
     {872, 498, 1284, 170, 588},
     FavouredTechniques("グランツ、シフタ、デバンド、レスタ、アンティ")},
    {"FOnewm",
     150,
     125,
     {814, 463, 1500, 180, 679},
     FavouredTechniques("中級テクニック、上級テクニック")},
    {"FOnewearl",
     150,
     125,
     {583, 390, 1750, 186, 883},
     FavouredTechniques("初級テクニック、メギド、レスタ、アンティ")},
}};

constexpr auto kHunterText = Render<kHunters>();
constexpr auto kRangerText = Render<kRangers>();
constexpr auto kForceText = Render<kForces>();

} // namespace

// constinit stops the build if a view could not be set before run time, which the category table
// relies on when it copies them.
constinit const std::string_view kHunterBody = View(kHunterText);
constinit const std::string_view kRangerBody = View(kRangerText);
constinit const std::string_view kForceBody = View(kForceText);

} // namespace talvenik::sheet_text
