// SPDX-License-Identifier: MIT
#include "tests/support/window_manager.h"

#include "tests/support/x_display.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool Lists(const XDisplay& x, XDisplay::Window window) {
    const std::vector<std::uint32_t> clients = x.cardinals(x.root(), "_NET_CLIENT_LIST");
    return std::find(clients.begin(), clients.end(), window) != clients.end();
}

// openbox names itself on the root window early in its start-up, before it
// handles any window; a window mapped in the meantime may wait unmanaged,
// unmapped and unlisted until some later event reaches openbox. Ready is
// when a window of our own, mapped now, has been listed, and listed no more
// once it is gone again, so that nobody takes it for theirs.
bool HandlesWindows(const XDisplay& x, Clock::time_point deadline) {
    xcb_connection_t* c = x.connection();
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, x.root(), 0, 0, 16, 16, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    bool listed = false;
    while (!listed && Clock::now() < deadline) {
        // Each request that is still waiting is one more event for openbox,
        // which wakes it to handle those before it as well.
        xcb_map_window(c, probe);
        xcb_flush(c);
        for (int i = 0; i < 5 && !(listed = Lists(x, probe)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    while (Lists(x, probe)) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return listed;
}

} // namespace

std::string WindowManager::ProgramPath() {
    return FindProgram("openbox");
}

WindowManager::WindowManager(const std::string& display, ChildProcess::Options options,
                             std::chrono::milliseconds timeout) {
    const std::string program = ProgramPath();
    if (program.empty())
        return;
    std::erase_if(options.env, [](const auto& entry) { return entry.first == "DISPLAY"; });
    options.env.push_back({"DISPLAY", display});
    // No session manager to register with: it would wait for one.
    m_process = std::make_unique<ChildProcess>(std::vector<std::string>{program, "--sm-disable"},
                                               std::move(options));
    if (!m_process->started())
        return;
    const XDisplay x(display);
    if (!x.isValid())
        return;
    const auto deadline = Clock::now() + timeout;
    while (!x.isManaged()) {
        if (Clock::now() >= deadline || m_process->waitForExit(20))
            return;
    }
    m_running = HandlesWindows(x, deadline);
}

WindowManager::~WindowManager() {
    if (m_process && m_process->started() && !m_process->exited()) {
        m_process->kill(SIGTERM);
        m_process->waitForExit(10000); // the process's own end kills what is left
    }
}
