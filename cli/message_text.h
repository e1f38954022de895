// SPDX-License-Identifier: MIT
#pragma once

// Messages on standard error quote what the user gave, and a terminal obeys
// the control characters in it: an escape sequence in a name could retitle
// the window or clear the screen. So a message shows as \xHH (two upper-case
// hex digits) every byte of a C0 control (U+0000 to U+001F), of DEL (U+007F),
// of a C1 control (U+0080 to U+009F, two bytes in UTF-8) and every byte that
// is no part of valid UTF-8; a backslash is shown as \\, so that each escape
// reads one way only. Everything else is kept as it is. No standard library
// beyond the language's.

#include <string>
#include <string_view>

namespace talvenik::cli {

std::string EscapeForMessage(std::string_view bytes);

} // namespace talvenik::cli
