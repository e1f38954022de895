// SPDX-License-Identifier: MIT
#include "tests/support/window_manager.h"

#include "tests/support/x_display.h"

#include <csignal>
#include <utility>
#include <vector>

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
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!(m_running = x.isManaged())) {
        if (std::chrono::steady_clock::now() >= deadline || m_process->waitForExit(20))
            return;
    }
}

WindowManager::~WindowManager() {
    if (m_process && m_process->started() && !m_process->exited()) {
        m_process->kill(SIGTERM);
        m_process->waitForExit(10000); // the process's own end kills what is left
    }
}
