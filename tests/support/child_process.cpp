// SPDX-License-Identifier: MIT
#include "tests/support/child_process.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace {

std::vector<std::string>
MergedEnvironment(const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : overrides)
            replaced = replaced || entry.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            env.push_back(entry);
    }
    for (const auto& [name, value] : overrides)
        env.push_back(name + "=" + value);
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = MergedEnvironment(options.env);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.holdStdin && ::pipe2(in, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        m_stdinWrite = in[1];
    }
    if (options.captureStdout && ::pipe2(out, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        m_stdoutRead = out[0];
    }
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());

    pid_t pid = -1;
    if (::posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    if (in[0] >= 0)
        ::close(in[0]);
    if (out[1] >= 0)
        ::close(out[1]);
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0 && !m_exited) {
        ::kill(m_pid, SIGKILL);
        waitForExit(10000);
    }
    release();
    if (m_stdoutRead >= 0)
        ::close(m_stdoutRead);
}

void ChildProcess::release() {
    if (m_stdinWrite >= 0) {
        ::close(m_stdinWrite);
        m_stdinWrite = -1;
    }
}

void ChildProcess::kill(int signal) {
    if (m_pid > 0 && !m_exited)
        ::kill(m_pid, signal);
}

bool ChildProcess::waitForExit(int timeoutMs) {
    if (m_pid <= 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!m_exited) {
        const pid_t r = ::waitpid(m_pid, &m_status, WNOHANG);
        if (r == m_pid) {
            m_exited = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool ChildProcess::readSome(int timeoutMs) {
    if (m_stdoutRead < 0 || timeoutMs <= 0)
        return false;
    pollfd p{m_stdoutRead, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = ::read(m_stdoutRead, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    m_output.append(buffer, static_cast<std::size_t>(n));
    return true;
}

namespace {

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(left.count());
}

} // namespace

std::string ChildProcess::readLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_output.find('\n') == std::string::npos && readSome(MillisecondsUntil(deadline))) {
    }
    const std::size_t lf = m_output.find('\n');
    if (lf == std::string::npos)
        return {};
    std::string line = m_output.substr(0, lf);
    m_output.erase(0, lf + 1);
    return line;
}

std::string ChildProcess::readAll(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (readSome(MillisecondsUntil(deadline))) {
    }
    return std::exchange(m_output, {});
}
