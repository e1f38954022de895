// SPDX-License-Identifier: MIT
#pragma once

// The main window's result controls as a view model: it keeps the current
// name and ID, and knows the text and text colour of every result control.

#include "resources/main_dialog_ids.h"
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
    // The length, the ID and the fifteen texts of the ID's data: every result
    // control gets a text on every change of the name.
    static constexpr std::size_t kWriteCount = 17;

    // The ratio cell of a weapon class.
    static constexpr int RatioControl(WeaponClass c) noexcept {
        return res::main_dialog::RatioCell(WeaponClassOrdinal(c));
    }

    ResultPanel();

    // The texts point into this panel and into constant tables, so a copy
    // would point into the wrong object.
    ResultPanel(const ResultPanel&) = delete;
    ResultPanel& operator=(const ResultPanel&) = delete;

    // Takes the name field's whole text as CP932 bytes and returns every
    // result control's new text in write order. A non-empty name writes the
    // name size, the section ID, the twelve ratio cells from saber to wand,
    // the remark, the appraisal bonus and the rare items; an empty one the
    // name size, the section ID, the appraisal bonus, the ratio cells, the
    // remark and the rare items. The list stays valid until the next call.
    std::span<const ControlText, kWriteCount> OnNameChanged(std::string_view cp932Bytes);

    // What every result control but the name size shows for an ID, or for
    // an empty name without one, in the order OnNameChanged() writes them.
    // The texts are constants, so a window can lay them out ahead of the
    // names that show them.
    static std::array<ControlText, kWriteCount - 1> TextsFor(std::optional<SectionId> id) noexcept;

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
    // Every result control's number lies in this range.
    static constexpr int kFirstControl = res::main_dialog::kSectionIdDisplay;
    static constexpr int kLastControl = res::main_dialog::kRareItemsField;

    void Set(std::size_t& next, int control, std::string_view text) noexcept;

    std::string m_nameBytes;
    int m_nameLength = 0;
    std::optional<SectionId> m_sectionId;

    std::array<char, 12> m_lengthText{};
    std::array<std::string_view, kLastControl - kFirstControl + 1> m_texts{};
    std::array<ControlText, kWriteCount> m_writes{};
};

} // namespace talvenik
