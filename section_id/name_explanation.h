// SPDX-License-Identifier: MIT
#pragma once

// Where a name's section ID comes from: what each of its characters adds.

#include "section_id/section_id.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvenik {

struct ExplainedCharacter {
    std::size_t offset = 0; // of its first byte in the name
    std::string bytes;      // the character's CP932 bytes: one, or a lead and a trail byte
    int value = 0;          // what those bytes add to the sum
};

struct NameExplanation {
    std::vector<ExplainedCharacter> characters;
    std::int64_t sum = 0;
    SectionId sectionId = SectionId::VIRIDIA; // the last decimal digit of sum
};

// Splits CP932 name bytes into characters (a lead byte takes the byte after
// it; a lead byte at the very end stands alone) and adds up their values. A
// double-byte character adds only its trail byte's value, and only when the
// trail byte lies in 0x40..0x7E.
NameExplanation ExplainName(std::string_view cp932Bytes);

// The byte length of the CP932 character that starts at offset.
std::size_t Cp932CharacterLength(std::string_view cp932Bytes, std::size_t offset) noexcept;

} // namespace talvenik
