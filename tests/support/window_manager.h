// SPDX-License-Identifier: MIT
#pragma once

// A window manager (openbox) on a private X server, for the tests and
// benchmarks that need a desktop's behaviour: which window is active, a
// request for attention, a key reaching the window the manager gave the
// keyboard. It keeps its files where the environment it is given says
// (HOME and the XDG folders), so it never reads or writes the user's.

#include "tests/support/child_process.h"

#include <chrono>
#include <memory>
#include <string>

class WindowManager {
public:
    // openbox's path, or empty when it is not installed (scripts/install-deps
    // installs it).
    static std::string ProgramPath();

    // Starts it on `display` with `options`
    // (a DISPLAY there is replaced) and waits up to `timeout` until it has taken
    // the screen and manages the windows mapped from then on (it has managed
    // one of its own, gone again before this returns).
    WindowManager(const std::string& display, ChildProcess::Options options,
                  std::chrono::milliseconds timeout = std::chrono::seconds(15));
    ~WindowManager(); // asks it to end, as a session does at logout
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // It started, took the screen and manages windows.
    bool isRunning() const { return m_running; }

private:
    std::unique_ptr<ChildProcess> m_process;
    bool m_running = false;
};
