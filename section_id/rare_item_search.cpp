// SPDX-License-Identifier: MIT
#include "section_id/rare_item_search.h"

#include "section_id/section_id_profile.h"

namespace talvenik {
namespace {

// Finds the rare item lines whose item name contains a query, by folding both sides to one plain
// form and comparing bytes. FindRareItems folds the query once, then walks each ID's list line by
// line, cuts the line at the full-width bracket and folds what is left. A match holds a view into
// the profile's constant list, so it stays valid after the query is gone.
constexpr std::string_view kPlacesOpen = "（";

char LowerAscii(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string FoldForSearch(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 == 0xE3 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
            static_cast<unsigned char>(utf8[i + 2]) == 0x80) {
            out += ' '; // U+3000 ideographic space
            i += 2;
            continue;
        }
        if (b0 == 0xEF && i + 2 < utf8.size()) {
            // U+FF01..U+FF5E are EF BC 81..EF BC BF and EF BD 80..EF BD 9E.
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
            const auto b2 = static_cast<unsigned char>(utf8[i + 2]);
            // For "Ａ" (U+FF21, bytes EF BC A1) this gives 0x3C << 6 | 0x21 = 0xF21, and 0xF21 -
            // 0xF01 + 0x21 is 0x41, 'A', which is then lowered to 'a'.
            const unsigned cp = ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            const bool continuation = (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80;
            // cp is the low 12 bits: 0xF01..0xF5E within U+F000..U+FFFF.
            if (continuation && cp >= 0xF01 && cp <= 0xF5E) {
                out += LowerAscii(static_cast<char>(cp - 0xF01 + 0x21));
                i += 2;
                continue;
            }
        }
        out += LowerAscii(utf8[i]);
    }
    return out;
}

std::string_view RareItemName(std::string_view line) noexcept {
    const auto open = line.find(kPlacesOpen);
    return open == std::string_view::npos ? line : line.substr(0, open);
}

std::vector<RareItemMatch> FindRareItems(std::string_view utf8Query) {
    std::vector<RareItemMatch> matches;
    const std::string query = FoldForSearch(utf8Query);
    // Every string contains the empty string, so without this exit an empty query would match
    // every line.
    if (query.empty())
        return matches;
    for (int d = 0; d < kSectionIdCount; ++d) {
        const auto id = static_cast<SectionId>(d);
        std::string_view rest = GetSectionIdProfile(id).rareItems;
        while (!rest.empty()) {
            const auto end = rest.find("\r\n");
            const std::string_view line = rest.substr(0, end);
            // Without a further break, rest becomes empty and the loop ends after this line. A
            // list that ends in CR LF also leaves rest empty, so no blank last line is searched.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
            if (FoldForSearch(RareItemName(line)).find(query) != std::string::npos)
                matches.push_back(RareItemMatch{id, line});
        }
    }
    return matches;
}

} // namespace talvenik
