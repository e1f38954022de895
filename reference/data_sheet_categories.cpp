// SPDX-License-Identifier: MIT
#include "reference/data_sheet_categories.h"

#include "reference/data_sheet_texts.h"

#include <algorithm>
#include <array>
#include <string>

namespace talvenik {
namespace {

using namespace sheet_text;

// Built on first use: the bodies live in other translation units, and are
// constant-initialised there, so they are ready whenever this runs.
const std::array<DataSheetCategory, 23>& Table() {
    static const std::array<DataSheetCategory, 23> table = {{
        {1042, "HU", "Hunter", kHunterBody},
        {1043, "RA", "Ranger", kRangerBody},
        {1044, "FO", "Force", kForceBody},
        {1052, "セイバー", "Saver", kSaverBody},
        {1053, "ソード", "Sword", kSwordBody},
        {1054, "ダガー", "Dagger", kDaggerBody},
        {1055, "パルチザン", "Partisan", kPartisanBody},
        {1056, "スライサー", "Slicer", kSlicerBody},
        {1058, "ハンドガン", "Gun", kGunBody},
        {1059, "ライフル", "Rifle", kRifleBody},
        {1060, "ショット", "Shot", kShotBody},
        {1061, "マシンガン", "Machinegun", kMachinegunBody},
        {1062, "ケイン", "Cane", kCaneBody},
        {1063, "ロッド", "Rod", kRodBody},
        {1064, "ウォンド", "Wand", kWandBody},
        {1066, "メディカル", "Medical", kMedicalBody},
        {1068, "アーマー", "Armor", kArmorBody},
        {1069, "フレーム", "Frame", kFrameBody},
        {1070, "シールド", "Shield", kShieldBody},
        {1071, "バリア", "Barrier", kBarrierBody},
        {1072, "ユニット", "Unit", kUnitBody},
        {1073, "テクニック", "Technic", kTechnicBody},
        {1078, "相違点", "Difference", kDifferenceBody},
    }};
    return table;
}

} // namespace

std::span<const DataSheetCategory> DataSheetCategories() {
    return Table();
}

const DataSheetCategory* FindDataSheetCategory(int radioId) {
    const auto& table = Table();
    const auto it =
        std::lower_bound(table.begin(), table.end(), radioId,
                         [](const DataSheetCategory& entry, int id) { return entry.radioId < id; });
    if (it == table.end() || it->radioId != radioId)
        return nullptr;
    return &*it;
}

const DataSheetCategory& DefaultDataSheetCategory() {
    return *FindDataSheetCategory(kDefaultDataSheetRadioId);
}

void ForEachReferenceText(
    const std::function<void(std::string_view name, std::string_view text)>& visit) {
    for (const DataSheetCategory& entry : Table()) {
        const std::string id = std::to_string(entry.radioId);
        visit(id + " radio label", entry.radioLabel);
        visit(id + " caption", entry.caption);
        visit(id + " body", entry.body);
    }
}

} // namespace talvenik
