// SPDX-License-Identifier: MIT
#include "section_id/section_id.h"

#include <array>

namespace talvenik {
namespace {

// Maps the IDs to display names and back through one table. The index is the ID's digit, so the
// names must stay in enumerator order.
constexpr std::array<std::string_view, kSectionIdCount> kNames = {
    "VIRIDIA", "GREENNILL", "SKYLY", "BLUEFULL",   "PURPLENUM",
    "PINKAL",  "REDRIA",    "ORAN",  "YELLOWBOZE", "WHITILL",
};

} // namespace

std::string_view SectionIdName(SectionId id) noexcept {
    // A value beyond the table gives an empty text.
    const auto digit = static_cast<std::size_t>(id);
    return digit < kNames.size() ? kNames[digit] : std::string_view();
}

// The comparison is exact, so "viridia" finds nothing.
std::optional<SectionId> SectionIdFromName(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<SectionId>(i);
    return std::nullopt;
}

} // namespace talvenik
