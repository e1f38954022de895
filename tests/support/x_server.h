// SPDX-License-Identifier: MIT
#pragma once

// A private X server (Xvfb) for as long as the object lives. It takes a free
// display number of its own, so that nothing else draws on its screen and
// every window there belongs to the programs the caller starts on it; it
// stays as it is between their runs, and it ends with this process too.

#include "tests/support/child_process.h"

#include <memory>
#include <string>

class XServer {
public:
    struct Options {
        int width = 640;
        int height = 480;
        int dotsPerInch = 0; // 0: the server's own
    };

    XServer();
    explicit XServer(const Options& options);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Xvfb's path; empty when it is not installed.
    static std::string ProgramPath();

    // False when Xvfb is not installed or did not come up.
    bool isValid() const { return !m_display.empty(); }
    // The value for DISPLAY, such as ":3".
    const std::string& display() const { return m_display; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
};
