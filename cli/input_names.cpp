// SPDX-License-Identifier: MIT
#include "cli/input_names.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace talvenik::cli {

// Asks the C runtime whether descriptor 0, which is standard input, belongs to a terminal.
bool StandardInputIsTerminal() {
#ifdef _WIN32
    return _isatty(0) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

} // namespace talvenik::cli
