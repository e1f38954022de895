// SPDX-License-Identifier: MIT
#pragma once

// The main window's result controls as a view model: it keeps the current
// name and ID, and knows the text and text colour of every result control.

#include "section_id/section_id.h"
#include "section_id/section_id_profile.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace talvenik {

// One text for one control, in the order the window must write them.
struct ControlText {
    int control;
    std::string_view text; // UTF-8

    friend constexpr bool operator==(const ControlText&, const ControlText&) = default;
};

// The class a drop ratio is shown in: the ID's high class (drawn red), its
// low class (drawn blue), or neither.
enum class RatioClass { None, High, Low };

class ResultPanel {
public:
    static constexpr int kSectionIdControl = 1001;
    static constexpr int kLengthControl = 1003;
    static constexpr int kFirstRatioControl = 1006; // + WeaponClass ordinal, up to 1017
    static constexpr int kRemarkControl = 1018;
    static constexpr int kAppraisalBonusControl = 1019;
    static constexpr int kRareItemsControl = 1021;

    // The length, the ID and the fifteen texts of the ID's data: every result
    // control gets a text on every change of the name.
    static constexpr std::size_t kWriteCount = 17;

    static constexpr int RatioControl(WeaponClass c) noexcept {
        return kFirstRatioControl + WeaponClassOrdinal(c);
    }

    ResultPanel();

    // The texts point into this panel and into constant tables, so a copy
    // would point into the wrong object.
    ResultPanel(const ResultPanel&) = delete;
    ResultPanel& operator=(const ResultPanel&) = delete;

    // Takes the name field's whole text as CP932 bytes and returns every
    // result control's new text in write order. A non-empty name writes 1003,
    // 1001, 1006..1017, 1018, 1019, 1021; an empty one 1003, 1001, 1019,
    // 1006..1017, 1018, 1021. The list stays valid until the next call.
    std::span<const ControlText, kWriteCount> OnNameChanged(std::string_view cp932Bytes);

    // The current text of a result control; empty for any other control.
    std::string_view GetText(int control) const noexcept;

    // The text colour to draw a control with, or none to keep the default.
    std::optional<Rgb> GetTextColour(int control) const noexcept;

    // Which class ratio control `control` is shown in, as its colour tells
    // it; None for an empty name, for a ratio in neither class and for any
    // other control. Screen readers say it beside the ratio.
    RatioClass GetRatioClass(int control) const noexcept;

    bool IsEmpty() const noexcept { return !m_sectionId.has_value(); }
    std::optional<SectionId> GetSectionId() const noexcept { return m_sectionId; }
    std::string_view GetNameBytes() const noexcept { return m_nameBytes; }
    int GetNameLength() const noexcept { return m_nameLength; }

private:
    static constexpr int kFirstControl = kSectionIdControl;
    static constexpr int kLastControl = kRareItemsControl;

    void Set(std::size_t& next, int control, std::string_view text) noexcept;

    std::string m_nameBytes;
    int m_nameLength = 0;
    std::optional<SectionId> m_sectionId;

    std::array<char, 12> m_lengthText{};
    std::array<std::string_view, kLastControl - kFirstControl + 1> m_texts{};
    std::array<ControlText, kWriteCount> m_writes{};
};

} // namespace talvenik
