// SPDX-License-Identifier: MIT
#include "section_id/result_panel.h"

#include <charconv>

namespace talvenik {

using namespace res::main_dialog;

// Turns a name into the texts and colours of the result controls. OnNameChanged stores the name,
// its length and its ID, then fills two arrays through Set: one indexed by control for GetText,
// one in write order for the caller. TextsFor supplies everything but the length from constant
// tables. The colour methods read the stored ID rather than a parameter, so they answer for the
// latest name.
static_assert(kRatioCellCount == kWeaponClassCount, "one ratio cell per weapon class");

namespace {

constexpr std::string_view kDash = "-";

// Decimal texts of every ratio that can occur, so that a change of name
// formats nothing but the length.
constexpr std::array<std::string_view, 14> kRatioTexts = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
};

// A ratio outside 0..13 shows as a dash, so a larger ratio in the profiles needs a longer table
// here.
std::string_view RatioText(int ratio) noexcept {
    return ratio >= 0 && ratio < static_cast<int>(kRatioTexts.size())
               ? kRatioTexts[static_cast<std::size_t>(ratio)]
               : kDash;
}

// These three are 13 for every ID and keep the default colour.
constexpr bool IsFixedClass(WeaponClass c) noexcept {
    return c == WeaponClass::Saber || c == WeaponClass::Handgun || c == WeaponClass::Cane;
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

} // namespace

// Runs the empty name once, so that GetText has the dashes and the length "0" to give before the
// first real change.
ResultPanel::ResultPanel() {
    OnNameChanged({});
}

// Neither index is checked: the control must lie in kFirstControl..kLastControl, and one round may
// call this at most kWriteCount times with next starting at 0.
void ResultPanel::Set(std::size_t& next, int control, std::string_view text) noexcept {
    m_texts[static_cast<std::size_t>(control - kFirstControl)] = text;
    m_writes[next++] = ControlText{control, text};
}

std::span<const ControlText, ResultPanel::kWriteCount>
ResultPanel::OnNameChanged(std::string_view cp932Bytes) {
    // The whole state is final before the first text is handed out, so a
    // control redrawn while the window is still writing gets the new colour.
    m_nameBytes.assign(cp932Bytes);
    m_nameLength = static_cast<int>(m_nameBytes.size());
    // DeriveSectionId would give VIRIDIA for an empty name, so the empty case is kept apart as no
    // ID.
    m_sectionId = m_nameLength > 0 ? std::optional(DeriveSectionId(m_nameBytes)) : std::nullopt;

    // The digits go into a member because the stored views point at them. Twelve characters hold
    // any 32-bit int, and to_chars writes no terminator, so the view takes its length from end.
    const auto [end, ec] =
        std::to_chars(m_lengthText.data(), m_lengthText.data() + m_lengthText.size(), m_nameLength);
    const std::string_view lengthText =
        ec == std::errc() ? std::string_view(m_lengthText.data(),
                                             static_cast<std::size_t>(end - m_lengthText.data()))
                          : std::string_view();

    std::size_t next = 0;
    Set(next, kNameSizeDisplay, lengthText);
    for (const ControlText& shown : TextsFor(m_sectionId))
        Set(next, shown.control, shown.text);
    return std::span<const ControlText, kWriteCount>(m_writes);
}

// Both branches must add exactly kWriteCount - 1 texts: the ID, twelve ratios, the remark, the
// bonus and the rare items make 16. One more would write past the array, and one fewer would leave
// an entry with control 0, which Set would then use as an index.
std::array<ControlText, ResultPanel::kWriteCount - 1>
ResultPanel::TextsFor(std::optional<SectionId> id) noexcept {
    std::array<ControlText, kWriteCount - 1> texts{};
    std::size_t next = 0;
    const auto add = [&texts, &next](int control, std::string_view text) {
        texts[next++] = ControlText{control, text};
    };
    if (id) {
        const SectionIdProfile& profile = GetSectionIdProfile(*id);
        add(kSectionIdDisplay, SectionIdName(*id));
        for (int k = 0; k < kWeaponClassCount; ++k)
            add(RatioCell(k), RatioText(profile.ratios[static_cast<std::size_t>(k)]));
        add(kRemarkDisplay, profile.remark);
        add(kAppraisalBonusDisplay, profile.appraisalBonus);
        add(kRareItemsField, profile.rareItems);
    } else {
        add(kSectionIdDisplay, kDash);
        add(kAppraisalBonusDisplay, kDash);
        for (int k = 0; k < kWeaponClassCount; ++k)
            add(RatioCell(k), kDash);
        add(kRemarkDisplay, {});
        add(kRareItemsField, {});
    }
    return texts;
}

std::string_view ResultPanel::GetText(int control) const noexcept {
    if (control < kFirstControl || control > kLastControl)
        return {};
    return m_texts[static_cast<std::size_t>(control - kFirstControl)];
}

std::optional<Rgb> ResultPanel::GetTextColour(int control) const noexcept {
    if (control == kSectionIdDisplay)
        return m_sectionId ? GetSectionIdProfile(*m_sectionId).nameColour : kBlack;

    const int k = control - kFirstRatioCell;
    if (k < 0 || k >= kWeaponClassCount)
        return std::nullopt;
    // This test has to come before GetRatioClass, which answers None for the fixed classes too;
    // they would otherwise be drawn black instead of keeping the default colour.
    if (IsFixedClass(static_cast<WeaponClass>(k)))
        return std::nullopt;
    switch (GetRatioClass(control)) {
    case RatioClass::High:
        return kRed;
    case RatioClass::Low:
        return kBlue;
    case RatioClass::None:
        break;
    }
    return kBlack;
}

RatioClass ResultPanel::GetRatioClass(int control) const noexcept {
    const int k = control - res::main_dialog::kFirstRatioCell;
    if (!m_sectionId || k < 0 || k >= kWeaponClassCount)
        return RatioClass::None;
    const auto weaponClass = static_cast<WeaponClass>(k);
    if (IsFixedClass(weaponClass))
        return RatioClass::None;
    const SectionIdProfile& profile = GetSectionIdProfile(*m_sectionId);
    // An empty optional equals no weapon class, so an ID without a high class falls through to the
    // low one. REDRIA has no high class: its Dagger cell is Low and its other cells are None.
    if (profile.highClass == weaponClass)
        return RatioClass::High;
    if (profile.lowClass == weaponClass)
        return RatioClass::Low;
    return RatioClass::None;
}

} // namespace talvenik
