// SPDX-License-Identifier: MIT
#pragma once

// The constant reference data of each section ID: drop ratios of the twelve
// weapon classes, the remark, the favoured appraisal bonus, the rare items and
// the colours of the result panel. All texts are UTF-8.

#include "section_id/section_id.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace talvenik {

// The weapon classes in the order of the ratio panel; the main window numbers
// its ratio cells by the ordinal (res::main_dialog::RatioCell).
enum class WeaponClass : std::uint8_t {
    Saber = 0,
    Sword,
    Dagger,
    Partisan,
    Slicer,
    Handgun,
    Rifle,
    Machinegun,
    Shot,
    Cane,
    Rod,
    Wand,
};

inline constexpr int kWeaponClassCount = 12;

constexpr int WeaponClassOrdinal(WeaponClass c) noexcept {
    return static_cast<int>(c);
}

// The class's caption in the main window ("セイバー" ...), UTF-8.
std::string_view WeaponClassLabel(WeaponClass c) noexcept;

// The enumerator's own name ("Saber" ...), ASCII, for machine-readable output.
std::string_view WeaponClassName(WeaponClass c) noexcept;

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

struct SectionIdProfile {
    std::array<int, kWeaponClassCount> ratios; // 1 (low) .. 13 (high), by WeaponClass
    std::string_view remark;
    std::string_view appraisalBonus;
    std::string_view rareItems; // lines joined by CR LF, exactly as the window shows them
    Rgb nameColour;
    std::optional<WeaponClass> highClass; // drawn red
    std::optional<WeaponClass> lowClass;  // drawn blue

    int Ratio(WeaponClass c) const noexcept { return ratios[static_cast<std::size_t>(c)]; }
};

// The ID's constant record; the reference stays valid for the whole run.
const SectionIdProfile& GetSectionIdProfile(SectionId id) noexcept;

} // namespace talvenik
