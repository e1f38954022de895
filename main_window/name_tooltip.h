// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string_view>

namespace talvenik {

// The tooltip of the main window's section ID field for a name (its code page
// 932 bytes): what each character adds, the sum and the ID it gives, then for
// each of the other nine IDs the most preferred small edit that reaches it.
// Rich text, with the name and the suggestions escaped; empty for an empty
// name, which has no tooltip.
QString NameTooltip(std::string_view cp932Name);

} // namespace talvenik
