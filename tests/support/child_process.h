// SPDX-License-Identifier: MIT
#pragma once

// A real child process for the tests: started with posix_spawn, optionally
// held at a start barrier (its standard input stays open until release()),
// its standard output collected, killed with any signal.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

class ChildProcess {
public:
    struct Options {
        std::vector<std::pair<std::string, std::string>> env; // added or replaced
        std::string workingDirectory;                         // empty: the parent's
        bool holdStdin = false;                               // keep stdin open until release()
        bool captureStdout = false;
    };

    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    ~ChildProcess(); // kills and reaps a child that still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // Closes the child's standard input: a child waiting on it goes on.
    void release();
    void kill(int signal);
    // Waits up to timeoutMs for the child to end; true when it has.
    bool waitForExit(int timeoutMs);
    bool exited() const { return m_exited; }
    // The raw wait status once exited.
    int status() const { return m_status; }
    // The next line the child writes, without its line end; empty when none
    // comes within timeoutMs.
    std::string readLine(int timeoutMs);
    // Everything the child writes until it closes its output or timeoutMs pass.
    std::string readAll(int timeoutMs);

private:
    pid_t m_pid = -1;
    int m_stdinWrite = -1;
    int m_stdoutRead = -1;
    bool m_exited = false;
    int m_status = 0;
    std::string m_output;

    // Appends what arrives within timeoutMs; false at end of output or timeout.
    bool readSome(int timeoutMs);
};
