// SPDX-License-Identifier: MIT
#pragma once

// The section ID engine, free of any window code.
//
// A character's name, as the code page 932 bytes that the name field holds,
// goes through DeriveSectionId (this header), which adds up a small value per
// byte and keeps the last decimal digit: that digit is the SectionId. The ID
// selects one constant SectionIdProfile (section_id_profile.h) with the drop
// ratios, remark, appraisal bonus, rare items, name colour and the two
// highlighted weapon classes. ResultPanel (result_panel.h) ties both together
// for the main window: it takes the name bytes on every change of the field,
// and yields the text of every result control in the order the window writes
// them, and the text colour of each control when it is drawn.
//
// Around these sit three helpers for players: ExplainName shows what each
// character adds to the sum (name_explanation.h), PlanName suggests the
// smallest edits that reach a wanted ID (name_plan.h), and FindRareItems tells
// which IDs drop an item (rare_item_search.h).
//
// All texts handed out here are UTF-8 constants that live for the whole run;
// the CP932 codec in platform/ converts them where the program meets the
// outside world. Names, on the other hand, are always CP932 bytes, because the
// derivation is defined on those bytes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace talvenik {

// The ten IDs; the enumerator's value is the digit that the derivation yields.
enum class SectionId : std::uint8_t {
    VIRIDIA = 0,
    GREENNILL = 1,
    SKYLY = 2,
    BLUEFULL = 3,
    PURPLENUM = 4,
    PINKAL = 5,
    REDRIA = 6,
    ORAN = 7,
    YELLOWBOZE = 8,
    WHITILL = 9,
};

inline constexpr int kSectionIdCount = 10;

constexpr int SectionIdDigit(SectionId id) noexcept {
    return static_cast<int>(id);
}

// The ID of a digit 0..9; none for any other number.
constexpr std::optional<SectionId> SectionIdFromDigit(int digit) noexcept {
    if (digit < 0 || digit >= kSectionIdCount)
        return std::nullopt;
    return static_cast<SectionId>(digit);
}

// What one byte of a name adds to the sum: its code mod 10 for printable ASCII
// (0x20..0x7E), 0 for control bytes, DEL and every byte from 0x80 up. So the
// lead byte of a double-byte character never counts, and its trail byte counts
// only when it falls into the ASCII range.
constexpr int NameByteValue(unsigned char byte) noexcept {
    return (byte >= 0x20 && byte <= 0x7E) ? byte % 10 : 0;
}

// The ID of a name given as its CP932 bytes, of any length. The bytes are
// taken one by one, with no regard to character boundaries. An empty name sums
// to 0 and so gives VIRIDIA, although the result panel never asks for it.
constexpr SectionId DeriveSectionId(std::string_view cp932Bytes) noexcept {
    // 64 bits cannot overflow at 9 per byte for any string that fits in
    // memory, and only the last decimal digit of the sum decides.
    std::uint64_t sum = 0;
    for (char c : cp932Bytes)
        sum += static_cast<std::uint64_t>(NameByteValue(static_cast<unsigned char>(c)));
    return static_cast<SectionId>(sum % 10);
}

// The display name ("VIRIDIA" ... "WHITILL"), ASCII.
std::string_view SectionIdName(SectionId id) noexcept;

// The ID whose display name is exactly the given text; none otherwise.
std::optional<SectionId> SectionIdFromName(std::string_view name) noexcept;

} // namespace talvenik
