// SPDX-License-Identifier: MIT
#pragma once

// The command line of the windowed program, read before anything else runs:
// asking for the help or the version, or giving an option the program does
// not know, prints a text and ends the run without a window, a connection to
// the display or a file written. Only --user-folder changes how the program
// runs. The toolkit's own options (-platform, -display, -style, -session and
// the like) are let through for the toolkit to read.

#include <QString>
#include <QStringList>

#include <string_view>

namespace talvenik {

inline constexpr std::string_view kProgramVersion = "0.4a";

struct StartOptions {
    enum Action {
        Run,         // start the program
        ShowHelp,    // print `text` on standard output, exit 0
        ShowVersion, // the same
        Refuse,      // print `text` on standard error, exit 2
    };
    Action action = Run;
    bool userFolder = false; // --user-folder: run in the per-user folder
    QString text;            // what to print, with its line ends
};

// Reads arguments (the program's name first, as main() receives them).
StartOptions ParseStartOptions(const QStringList& arguments);

// main()'s arguments as text, before any application object exists.
QStringList ArgumentsOf(int argc, char** argv);

// Prints the options' text where it belongs; the exit status of an action
// other than Run.
int FinishStartOptions(const StartOptions& options);

} // namespace talvenik
