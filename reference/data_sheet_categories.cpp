// SPDX-License-Identifier: MIT
#include "reference/data_sheet_categories.h"

#include "reference/data_sheet_texts.h"
#include "resources/data_sheet_dialog_ids.h"

#include <algorithm>
#include <array>
#include <string>

namespace talvenik {
namespace {

using namespace sheet_text;
using namespace res::data_sheet_dialog;

// Built on first use: the bodies live in other translation units, and are
// constant-initialised there, so they are ready whenever this runs.
const std::array<DataSheetCategory, 23>& Table() {
    // The rows must stay in ascending radio id, since FindDataSheetCategory does a binary search.
    // A row removed without lowering the 23 would still compile and leave a last entry with id 0,
    // which breaks that order. The entries copy only the views, not the texts.
    static const std::array<DataSheetCategory, 23> table = {{
        {kHunterRadio, "HU", "Hunter", kHunterBody},
        {kRangerRadio, "RA", "Ranger", kRangerBody},
        {kForceRadio, "FO", "Force", kForceBody},
        {kSaberRadio, "セイバー", "Saver", kSaverBody},
        {kSwordRadio, "ソード", "Sword", kSwordBody},
        {kDaggerRadio, "ダガー", "Dagger", kDaggerBody},
        {kPartisanRadio, "パルチザン", "Partisan", kPartisanBody},
        {kSlicerRadio, "スライサー", "Slicer", kSlicerBody},
        {kHandgunRadio, "ハンドガン", "Gun", kGunBody},
        {kRifleRadio, "ライフル", "Rifle", kRifleBody},
        {kShotRadio, "ショット", "Shot", kShotBody},
        {kMachinegunRadio, "マシンガン", "Machinegun", kMachinegunBody},
        {kCaneRadio, "ケイン", "Cane", kCaneBody},
        {kRodRadio, "ロッド", "Rod", kRodBody},
        {kWandRadio, "ウォンド", "Wand", kWandBody},
        {kMedicalRadio, "メディカル", "Medical", kMedicalBody},
        {kArmourRadio, "アーマー", "Armor", kArmorBody},
        {kFrameRadio, "フレーム", "Frame", kFrameBody},
        {kShieldRadio, "シールド", "Shield", kShieldBody},
        {kBarrierRadio, "バリア", "Barrier", kBarrierBody},
        {kUnitRadio, "ユニット", "Unit", kUnitBody},
        {kTechniqueRadio, "テクニック", "Technic", kTechnicBody},
        {kDifferencesRadio, "相違点", "Difference", kDifferenceBody},
    }};
    return table;
}

} // namespace

// The span points into the static table, so it stays valid after the call.
std::span<const DataSheetCategory> DataSheetCategories() {
    return Table();
}

const DataSheetCategory* FindDataSheetCategory(int radioId) {
    const auto& table = Table();
    const auto it =
        std::lower_bound(table.begin(), table.end(), radioId,
                         [](const DataSheetCategory& entry, int id) { return entry.radioId < id; });
    // lower_bound stops at the first id not below the one asked for, so an id in a gap lands on
    // the next row and has to be compared. The end test comes first because end cannot be
    // dereferenced.
    if (it == table.end() || it->radioId != radioId)
        return nullptr;
    return &*it;
}

const DataSheetCategory& DefaultDataSheetCategory() {
    // Dereferenced without a test because the default id is kHunterRadio, the table's first row.
    return *FindDataSheetCategory(kDefaultDataSheetRadioId);
}

void ForEachReferenceText(
    const std::function<void(std::string_view name, std::string_view text)>& visit) {
    for (const DataSheetCategory& entry : Table()) {
        const std::string id = std::to_string(entry.radioId);
        // The joined name is a temporary that dies once visit returns, so a visitor that keeps it
        // must copy it; the text itself lives as long as the program.
        visit(id + " radio label", entry.radioLabel);
        visit(id + " caption", entry.caption);
        visit(id + " body", entry.body);
    }
}

} // namespace talvenik
