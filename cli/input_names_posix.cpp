// SPDX-License-Identifier: MIT
#include "cli/input_names.h"

#include <unistd.h>

namespace talvenik::cli {

bool StandardInputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

} // namespace talvenik::cli
