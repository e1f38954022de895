// SPDX-License-Identifier: MIT
#include "tests/support/virtual_x.h"

#include "tests/support/x_display.h"
#include "tests/support/x_server.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Generous, for a loaded machine and sanitized builds: each window must come
// up within the first, and go within as long again; the program must have
// ended within the second from its start.
constexpr std::chrono::milliseconds kWindowTimeout(30000);
// Counted from just before the fork, so time spent on the windows uses it up.
constexpr int kProgramTimeoutMs = 90000;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

bool VirtualXAvailable() {
    return !XServer::ProgramPath().empty();
}

// Starts the program on an X server of its own, closes its windows one after another and then
// waits for it to end. Failures to set up return early with the reason as the output; later ones
// are added as notes after what the program wrote.
VirtualXRun RunAndCloseOnVirtualX(const std::vector<std::string>& argv,
                                  const VirtualXOptions& options) {
    VirtualXRun result;
    // Declared before the connection and the program, so it is destroyed after both: a program
    // still running is killed while its display exists.
    const XServer server;
    if (!server.isValid()) {
        result.output = "the X server did not start\n";
        return result;
    }
    const XDisplay display(server.display());
    if (!display.isValid()) {
        result.output = "cannot connect to the X server " + server.display() + "\n";
        return result;
    }
    // Into a file, which never fills as a pipe would while the windows are
    // being closed.
    const char* temporary = std::getenv("TMPDIR");
    std::string log =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/talvenik-output-XXXXXX";
    // mkstemp replaces the X's in the string itself, so log then holds the real path, which the
    // child opens anew.
    const int fd = ::mkstemp(log.data());
    if (fd < 0) {
        result.output = "cannot make a file for the program's output\n";
        return result;
    }
    ::close(fd);

    ChildProcess::Options launch;
    launch.env = options.env;
    launch.env.emplace_back("DISPLAY", server.display());
    launch.env.emplace_back("QT_QPA_PLATFORM", "xcb");
    launch.workingDirectory = options.folder;
    launch.stdinFile = "/dev/null";
    launch.stdoutFile = log;
    launch.stderrToStdout = true;
    launch.addressSpaceKiB = options.addressSpaceKiB;
    ChildProcess program(argv, launch);
    std::string notes;
    if (!program.started()) {
        notes = "cannot start " + argv.front() + "\n";
    } else {
        bool closed = true;
        // The first window that fails to appear or to close ends the loop, so later ones do not
        // each wait out their own timeout.
        for (int i = 0; i < options.windows && closed; ++i) {
            const XDisplay::Closing closing = display.closeWindow(options.title, kWindowTimeout);
            result.closeRequests += closing.requests;
            closed = closing.closed;
            if (!closing.appeared)
                notes += "no window titled " + options.title + " appeared\n";
            else if (!closing.closed)
                notes += "the window titled " + options.title + " did not close\n";
        }
        const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(
            ChildProcess::Clock::now() - program.startedAt());
        // Windows that took 20 s leave 70000 ms; after 95 s this is -5000, which the wait below
        // takes as 0.
        const int left = kProgramTimeoutMs - static_cast<int>(sinceStart.count());
        if (!closed) {
            program.kill(SIGKILL);
            program.waitForExit(10000);
            result.finished = true;
            // Marks a run ended here because of a window, whose note says which step failed.
            result.exitCode = 99;
        } else if (program.waitForExit(std::max(left, 0))) {
            result.finished = true;
            result.normalExit = WIFEXITED(program.status());
            // A program ended by a signal has no exit code, so it gets -1.
            result.exitCode = result.normalExit ? WEXITSTATUS(program.status()) : -1;
        } else {
            program.kill(SIGKILL);
            program.waitForExit(10000);
            notes += "the program did not end; killed\n";
        }
    }
    // Read only after the waits above, so that the output of an ended program is complete.
    result.output = ReadFile(log) + notes;
    ::unlink(log.c_str());
    return result;
}
