// SPDX-License-Identifier: MIT
#pragma once

// Which section IDs drop an item: a search over the ten rare item lists.

#include "section_id/section_id.h"

#include <string>
#include <string_view>
#include <vector>

namespace talvenik {

struct RareItemMatch {
    SectionId sectionId;
    std::string_view line; // the item's line as its rare list holds it, without the line break
};

// Every rare item whose name (the part before its drop places) contains the
// query, by ID digit and then in list order. Query and names are UTF-8 and
// compared after FoldForSearch, so "ＤＢ", "DB" and "db" find the same items.
// An empty query finds nothing.
std::vector<RareItemMatch> FindRareItems(std::string_view utf8Query);

// The item name of a rare list line: the text before "（".
std::string_view RareItemName(std::string_view line) noexcept;

// Full-width ASCII forms (U+FF01..U+FF5E) and the ideographic space become
// their ASCII counterparts, and ASCII letters become lower case; everything
// else, malformed UTF-8 included, is kept as it is.
std::string FoldForSearch(std::string_view utf8);

} // namespace talvenik
