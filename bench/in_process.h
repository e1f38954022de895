// SPDX-License-Identifier: MIT
#pragma once

// What the benchmarks that run the program's windows in their own process
// set up before the application object: a private X server of the
// benchmark's screen for the windows (or no display at all with
// TALVENIK_BENCH_PLATFORM=offscreen, to tell the windows' own work from the
// X traffic), and a work folder as the current directory, where the windows
// read and write TALVENIK.INI, with a private runtime folder.

#include "bench/program_launch.h"
#include "tests/support/x_server.h"

#include <optional>
#include <string>

namespace talvenik::bench {

class InProcessDisplay {
public:
    // `name` starts the work folder's name. Throws std::runtime_error when
    // the X server or the folder cannot be had.
    explicit InProcessDisplay(const std::string& name);
    InProcessDisplay(const InProcessDisplay&) = delete;
    InProcessDisplay& operator=(const InProcessDisplay&) = delete;

    bool offscreen() const { return !m_server; }

private:
    std::optional<XServer> m_server;
    WorkFolder m_folder;
};

} // namespace talvenik::bench
