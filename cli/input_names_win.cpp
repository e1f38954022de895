// SPDX-License-Identifier: MIT
#include "cli/input_names.h"

#include <io.h>

namespace talvenik::cli {

bool StandardInputIsTerminal() {
    return _isatty(0) != 0;
}

} // namespace talvenik::cli
