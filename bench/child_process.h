// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace talvenik::bench {

// How a program under measurement is started: its arguments, the variables
// set on top of this process's environment, its directory and where its
// standard streams go (empty: /dev/null).
struct LaunchSpec {
    std::vector<std::string> argv;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string directory;
    std::string stdinPath;
    std::string stdoutPath;
    std::string stderrPath;
};

struct ChildExit {
    int status = 0;         // as waitpid reports it
    long maxRssKb = 0;      // peak resident set of the child, from its rusage
    double wallSeconds = 0; // from just before the fork to the reaping
    bool exitedNormally() const;
};

// One run of a program. The clock starts just before the fork, so a figure
// measured from started() covers the exec and everything the program does
// before the observed event. A child still running when the object goes is
// killed.
class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    explicit ChildProcess(const LaunchSpec& launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    Clock::time_point started() const { return m_started; }

    // The child's exit, or nullopt when it is still running after timeout.
    std::optional<ChildExit> waitFor(std::chrono::milliseconds timeout);
    // SIGKILL and reap.
    void kill();

private:
    pid_t m_pid = -1;
    Clock::time_point m_started;
};

} // namespace talvenik::bench
