// SPDX-License-Identifier: MIT
#pragma once

// Names arrive as UTF-8 (arguments, standard input) and the section ID is a
// matter of their CP932 bytes; a name CP932 cannot hold is reported, naming
// the character, and skipped.

#include "platform/cp932.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace talvenik::cli {

// "line N: " for a name from standard input, nothing for an argument (0).
std::string LinePrefix(std::size_t lineNumber);

// Reports a failed encoding of a name. lineNumber: the name's line on
// standard input, 0 for an argument.
void ReportUnencodableName(std::string_view utf8, const Cp932Encoding& failure,
                           std::size_t lineNumber);

// Reports a line of standard input that is too long to be a name and was
// skipped unread.
void ReportLongLine(std::size_t lineNumber);

// Plain output is one record a line with TAB between the fields: a name that
// holds a TAB, CR or LF cannot be shown in it. FitsOnALine reports such a
// name and returns false.
bool FitsOnALine(std::string_view utf8, std::size_t lineNumber);

// The CP932 bytes of a name, or none after reporting it.
std::optional<std::string> EncodeName(std::string_view utf8, std::size_t lineNumber = 0);
// A name given as an argument (see arguments.h).
std::optional<std::string> EncodeName(const QString& name);

} // namespace talvenik::cli
