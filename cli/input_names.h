// SPDX-License-Identifier: MIT
#pragma once

// Names from standard input, one a line, for the commands that take names:
// a NAME of -, or no NAME at all when standard input is no terminal (a pipe
// or a file), as in `echo Alice | talvenik-cli id`.

#include "cli/command_line.h"
#include "cli/line_reader.h"
#include "cli/name_encoding.h"

#include <cstdio>
#include <string_view>

namespace talvenik::cli {

// True when standard input is a terminal, where a missing NAME is a mistake
// rather than a request to read names.
bool StandardInputIsTerminal();

// Calls onName(utf8, lineNumber) for each line of standard input that is not
// blank (spaces and TABs only). A line over the length limit is reported and
// skipped. Returns false when any line was skipped so or reading failed
// (which is reported too).
template <typename OnName> bool ForEachNameOnStandardInput(OnName&& onName) {
    LineReader reader(stdin);
    std::size_t lineNumber = 0;
    bool allRead = true;
    const bool read = reader.ForEachLine(
        [&](std::string_view line) {
            ++lineNumber;
            if (line.find_first_not_of(" \t") != std::string_view::npos)
                onName(line, lineNumber);
        },
        [&] {
            ReportLongLine(++lineNumber);
            allRead = false;
        });
    if (!read) {
        PrintError(std::string_view("cannot read standard input"));
        allRead = false;
    }
    return allRead;
}

} // namespace talvenik::cli
