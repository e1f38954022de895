// SPDX-License-Identifier: MIT
#include "bench/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace talvenik::bench {

namespace {

// Runs a program as a child and reports its status, peak memory and wall time. The constructor
// forks; the child sets itself up and execs, ending with 126 when its directory or a stream cannot
// be opened and 127 when the exec fails. waitFor() and kill() each reap the child and set m_pid to
// -1, after which further calls return at once.
void Redirect(const std::string& path, int fd, int flags) {
    const int opened = open(path.empty() ? "/dev/null" : path.c_str(), flags, 0644);
    if (opened < 0)
        _exit(126);
    dup2(opened, fd);
    close(opened);
}

} // namespace

bool ChildExit::exitedNormally() const {
    // Exit code 3 arrives as status 768, so the raw number has to be decoded; a child ended by a
    // signal has no exit code and gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ChildProcess::ChildProcess(const LaunchSpec& launch) {
    // Everything the child needs is prepared before the fork.
    std::vector<char*> argv;
    for (const std::string& a : launch.argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    m_started = Clock::now();
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("cannot fork");
    if (m_pid == 0) {
        // A program under measurement never outlives the benchmark.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Comes before the redirections, so relative stream paths and a relative argv[0] are
        // looked up from this directory.
        if (!launch.directory.empty() && chdir(launch.directory.c_str()) != 0)
            _exit(126);
        Redirect(launch.stdinPath, 0, O_RDONLY);
        Redirect(launch.stdoutPath, 1, O_WRONLY | O_CREAT | O_TRUNC);
        Redirect(launch.stderrPath, 2, O_WRONLY | O_CREAT | O_APPEND);
        for (const auto& [name, value] : launch.environment) {
            // An empty value removes the variable instead of setting it to empty text.
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        // Returns only on failure. It does not search PATH, so argv[0] must be a path.
        execv(argv[0], argv.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    kill();
}

std::optional<ChildExit> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    if (m_pid <= 0)
        return std::nullopt;
    // A pidfd becomes readable the moment the child ends, so the wall time
    // is not rounded to a polling step.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(timeout.count()));
        close(pidfd);
        if (ready <= 0)
            return std::nullopt;
    } else {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            siginfo_t info{};
            // WNOWAIT leaves the ended child for wait4 below, which collects its resource figures.
            // With WNOHANG the call also returns 0 while the child still runs; si_pid is then 0.
            if (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == m_pid)
                break;
            if (Clock::now() >= deadline)
                return std::nullopt;
            usleep(200);
        }
    }
    int status = 0;
    rusage usage{};
    if (wait4(m_pid, &status, 0, &usage) != m_pid)
        return std::nullopt;
    // Once reaped, the number may pass to another process, which kill() must not hit.
    m_pid = -1;
    ChildExit result;
    result.status = status;
    result.maxRssKb = usage.ru_maxrss;
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - m_started).count();
    return result;
}

void ChildProcess::kill() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace talvenik::bench
