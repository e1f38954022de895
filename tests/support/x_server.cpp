// SPDX-License-Identifier: MIT
#include "tests/support/x_server.h"

#include <csignal>
#include <vector>

namespace {

// Generous, for a loaded machine.
constexpr int kStartTimeoutMs = 30000;

} // namespace

std::string XServer::ProgramPath() {
    return FindProgram("Xvfb");
}

XServer::XServer(const Options& options) {
    const std::string program = ProgramPath();
    if (program.empty())
        return;
    // The server writes its display number on its standard output once it
    // takes clients. No TCP, and no reset when the last client goes.
    std::vector<std::string> argv{
        program,     "-displayfd",
        "1",         "-screen",
        "0",         std::to_string(options.width) + "x" + std::to_string(options.height) + "x24",
        "-nolisten", "tcp",
        "-noreset"};
    if (options.dotsPerInch > 0) {
        argv.push_back("-dpi");
        argv.push_back(std::to_string(options.dotsPerInch));
    }
    ChildProcess::Options launch;
    launch.stdinFile = "/dev/null";
    launch.captureStdout = true;
    launch.stderrFile = "/dev/null";
    m_server = std::make_unique<ChildProcess>(argv, launch);
    const std::string number = m_server->started() ? m_server->readLine(kStartTimeoutMs) : "";
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        m_server.reset();
        return;
    }
    // Built as a new string: prepending to the number's own string, or
    // assigning ":" first, copies within one buffer, which GCC 12 at -O3
    // takes for an overlapping copy (-Wrestrict).
    m_display = std::string(":").append(number);
}

XServer::XServer() : XServer(Options()) {}

XServer::~XServer() {
    if (m_server) {
        // Asked to end, the server removes its lock file and socket.
        m_server->kill(SIGTERM);
        if (!m_server->waitForExit(10000))
            m_server->kill(SIGKILL);
    }
}
