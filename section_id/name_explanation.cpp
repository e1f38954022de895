// SPDX-License-Identifier: MIT
#include "section_id/name_explanation.h"

namespace talvenik {
namespace {

// Lead bytes of CP932's double-byte characters.
constexpr bool IsLeadByte(unsigned char b) noexcept {
    // The gap from 0xA0 to 0xDF holds the half-width katakana, which are single bytes.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace

std::size_t Cp932CharacterLength(std::string_view cp932Bytes, std::size_t offset) noexcept {
    if (offset >= cp932Bytes.size())
        return 0;
    // Plain char may be signed, in which case 0x83 would compare as negative and miss the
    // lead-byte ranges.
    const bool lead = IsLeadByte(static_cast<unsigned char>(cp932Bytes[offset]));
    return lead && offset + 1 < cp932Bytes.size() ? 2 : 1;
}

NameExplanation ExplainName(std::string_view cp932Bytes) {
    NameExplanation result;
    for (std::size_t i = 0; i < cp932Bytes.size();) {
        // At least 1 here because i is inside the name, so the loop always advances.
        const std::size_t length = Cp932CharacterLength(cp932Bytes, i);
        const std::string_view bytes = cp932Bytes.substr(i, length);
        int value = 0;
        for (char b : bytes)
            value += NameByteValue(static_cast<unsigned char>(b));
        result.sum += value;
        result.characters.push_back(ExplainedCharacter{i, std::string(bytes), value});
        i += length;
    }
    // The enum's values serve as the digits: a sum of 37 gives the ID with value 7.
    result.sectionId = static_cast<SectionId>(result.sum % 10);
    return result;
}

} // namespace talvenik
