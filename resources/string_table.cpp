// SPDX-License-Identifier: MIT
// The string table.

#include "resources/resource_ids.h"
#include "resources/resource_tables.h"

#include <iterator>

namespace talvenik::res::detail {

// The system-menu item that opens the about box (half-width katakana as it stands).
const StringResource kStrings[] = {
    {kAboutItemTextId, "TALVENIK のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
};
const std::size_t kStringCount = std::size(kStrings);

} // namespace talvenik::res::detail
