// SPDX-License-Identifier: MIT
#pragma once

// Opening a document, a program or a web address by name, as the desktop
// would on a double click.
//
// A name with a scheme ("https://...", "mailto:...") is an address and goes to
// the desktop's opener (xdg-open). Any other name is a file, resolved against
// the current directory; a missing file fails at once. The caller says what
// the file may be:
//
// - OpenDocument: a document. It goes to the opener, which picks the
//   application for its type; it is never run, whatever its mode or its first
//   bytes, so a help page that happens to be an executable script is shown,
//   not started.
// - StartProgramOrOpen: a program the user placed there. A native program (an
//   executable file that starts with an ELF or "#!" signature) is started
//   directly, in the current directory; every other file goes to the opener.
//
// A file's path keeps the bytes the system gives: the opener receives the
// current directory's own bytes and the name, and a program is started as
// "./name" from the inherited current directory, so a folder whose name is no
// valid UTF-8 works as any other.
//
// Success is reported only when it happened: the program was started, or the
// opener ended with status 0. An opener that is still running when the wait
// ends has found an application and is running it in the foreground (a plain
// X session does that), so that counts as success; it is left to run. No
// command line is ever formed from the name: the name is one argument.

#include <QString>

#include <chrono>

namespace talvenik {

bool OpenDocument(const QString& target);
bool StartProgramOrOpen(const QString& target);

// The same, with the longest wait for the opener's verdict.
bool OpenDocument(const QString& target, std::chrono::milliseconds openerTimeout);
bool StartProgramOrOpen(const QString& target, std::chrono::milliseconds openerTimeout);

} // namespace talvenik
