// SPDX-License-Identifier: MIT
// The four armour bodies: who may equip the kind, then the items with the
// level each one needs.

#include "reference/data_sheet_texts.h"
#include "reference/sheet_text_builder.h"

#include <span>
#include <string_view>

namespace talvenik::sheet_text {
namespace {

// Turns four row tables into the armour, frame, shield and barrier texts of the data sheet while
// compiling, so nothing is built at run time. Each table is joined with a header into an
// ArmourBody, Compose lays that out as lines, and Render keeps the result in a constant. The
// exported views at the end point into those constants. Each step needs the one before it, so the
// order is rows, bodies, texts, views.
struct ArmourRow {
    std::string_view name;
    int tabs;
    std::string_view level; // "-" where the item needs none
};

// Holds only a view of its rows, so the table must have static storage and outlive it.
struct ArmourBody {
    std::string_view header;
    std::span<const ArmourRow> rows;
};

// A body without rows would still give its header and the blank line. The row {"サイアーマー", 2, "7"}
// gives サイアーマー, two TABs and 装備条件LV：7.
constexpr void Compose(TextSink& out, const ArmourBody& body) {
    out.Line(body.header);
    out.EmptyLine();
    for (const ArmourRow& row : body.rows) {
        out.Line(row.name);
        // Line has opened the row's line, and what is put from here on continues it.
        out.PutTabs(row.tabs);
        out.Put("装備条件LV：");
        out.Put(row.level);
    }
}

// item, TAB run, required level. Three TABs after each body's first item, one
// after the longest names, two after every other.
constexpr ArmourRow kArmorRows[] = {
    {"アーマー", 3, "4"},
    {"サイアーマー", 2, "7"},
    {"クロスアーマー", 2, "16"},
    {"ブレイブアーマー", 2, "23"},
    {"グランドアーマー", 2, "31"},
    {"アブソーブアーマー", 2, "47"},
    {"ジェネラルアーマー", 2, "55"},
    {"インペリアルアーマー", 2, "67"},
    {"ホーリーネスアーマー", 1, "71"},
    {"ガーディアンアーマー", 2, "75"},
    {"テヴィニティアーマー", 2, "78"},
    {"セレスティアルアーマー", 1, "85"},
};

constexpr ArmourRow kFrameRows[] = {
    {"フレーム", 3, "-"},
    {"ギガフレーム", 2, "10"},
    {"ソウルフレーム", 2, "13"},
    {"ソリッドフレーム", 2, "19"},
    {"ハイパーフレーム", 2, "27"},
    {"ショックフレーム", 2, "35"},
    {"キングスフレーム", 2, "39"},
    {"ドラゴンフレーム", 2, "43"},
    {"プロテクトフレーム", 2, "51"},
    {"パーフェクトフレーム", 2, "59"},
    {"ヴァリアントフレーム", 2, "63"},
    {"アルティメットフレーム", 1, "80"},
};

constexpr ArmourRow kShieldRows[] = {
    {"シールド", 3, "4"},
    {"コアシールド", 2, "7"},
    {"ギガシールド", 2, "10"},
    {"ハードシールド", 2, "16"},
    {"ソリッドシールド", 2, "23"},
    {"ジェネラルシールド", 2, "43"},
    {"グロリアスシールド", 2, "51"},
    {"ガーディアンシールド", 2, "59"},
    {"アルティメットシールド", 2, "67"},
    {"スピリチュアルシールド", 1, "71"},
    {"セレスティアルシールド", 1, "75"},
};

constexpr ArmourRow kBarrierRows[] = {
    {"バリア", 3, "-"},
    {"ソウルバリア", 2, "13"},
    {"ブレイブバリア", 2, "19"},
    {"フレイムバリア", 2, "27"},
    {"プラズマバリア", 2, "31"},
    {"フリーズバリア", 2, "35"},
    {"サイキックバリア", 2, "39"},
    {"プロテクトバリア", 2, "47"},
    {"インペリアルバリア", 2, "55"},
    {"テヴィニティバリア", 2, "63"},
};

constexpr ArmourBody kArmor = {"装備可能：HU、RA　装備不可能：FO", kArmorRows};
constexpr ArmourBody kFrame = {"装備可能：HU、RA、FO", kFrameRows};
constexpr ArmourBody kShield = {"装備可能：HU、RA　装備不可：FO", kShieldRows};
constexpr ArmourBody kBarrier = {"装備可能：HU、RA、FO", kBarrierRows};

constexpr auto kArmorText = Render<kArmor>();
constexpr auto kFrameText = Render<kFrame>();
constexpr auto kShieldText = Render<kShield>();
constexpr auto kBarrierText = Render<kBarrier>();

} // namespace

// The extern declarations in data_sheet_texts.h give these external linkage; without that include,
// const would keep them local to this source file.
constinit const std::string_view kArmorBody = View(kArmorText);
constinit const std::string_view kFrameBody = View(kFrameText);
constinit const std::string_view kShieldBody = View(kShieldText);
constinit const std::string_view kBarrierBody = View(kBarrierText);

} // namespace talvenik::sheet_text
