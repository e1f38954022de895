// SPDX-License-Identifier: MIT
#pragma once

// The program on a private X server of its own, its windows closed one after
// the other once they are up, the way a window manager closes them; then the
// run's end and output.

#include "tests/support/child_process.h"

#include <string>
#include <vector>

struct VirtualXRun {
    bool finished = false;   // the run ended within its time
    bool normalExit = false; // the program exited, was not ended by a signal
    int exitCode = -1;       // the program's; 99: a window never came or went
    int closeRequests = 0;   // how often its windows were asked to close
    std::string output;      // the program's standard output and error, and what went wrong
};

struct VirtualXOptions {
    std::string folder;             // where the program starts
    ChildProcess::Environment env;  // on top of this process's, DISPLAY and QT_QPA_PLATFORM
    std::string title = "TALVENIK"; // of each window to close
    int windows = 1;                // how many, one after the other
    long addressSpaceKiB = 0;       // the program's limit; 0: none
};

// True when Xvfb is installed.
bool VirtualXAvailable();

// Starts argv (argv[0] the program's path) on a private X server, closes its
// windows titled `title` one after the other, and waits for it to end. A
// program that has not ended a while after its last window closed is
// killed, so that a hang fails the test instead of stalling it.
VirtualXRun RunAndCloseOnVirtualX(const std::vector<std::string>& argv,
                                  const VirtualXOptions& options);
