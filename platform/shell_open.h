// SPDX-License-Identifier: MIT
#pragma once

// Opening a document, a program or a web address by name, as the desktop
// would on a double click.
//
// A name with a scheme ("https://...", "mailto:...") is an address and goes to
// the desktop's opener (xdg-open). Any other name is a file, resolved against
// the current directory; a missing file fails at once. A native program (an
// executable file that starts with an ELF or "#!" signature) is started
// directly; every other file goes to the opener, which picks the application
// for its type.
//
// Success is reported only when it happened: the program was started, or the
// opener ended with status 0. An opener that is still running when the wait
// ends has found an application and is running it in the foreground (a plain
// X session does that), so that counts as success; it is left to run. No
// command line is ever formed from the name: the name is one argument.

#include <QString>

#include <chrono>

namespace talvenik {

bool ShellOpen(const QString& target);

// The same, with the longest wait for the opener's verdict.
bool ShellOpen(const QString& target, std::chrono::milliseconds openerTimeout);

} // namespace talvenik
