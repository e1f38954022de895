// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <sys/types.h>

namespace talvenik::bench {

// A private virtual X server for one benchmark program. It takes a free
// display number of its own, so that nothing else draws on its screen and
// every window on it belongs to the program under measurement.
class XvfbServer {
public:
    // Starts the server and waits until it accepts clients; throws
    // std::runtime_error when it cannot be started.
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The value for DISPLAY, such as ":3".
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace talvenik::bench
