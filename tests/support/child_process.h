// SPDX-License-Identifier: MIT
#pragma once

// A real child process for the tests and the benchmarks, watched from
// outside. It runs with this process's environment and the changes asked
// for, and always in an XDG_RUNTIME_DIR of its own unless one is given: a copy
// of the program running on the machine holds the single-instance lock in the
// shared one, and a copy started there would end at once. Its standard
// streams are this process's unless redirected (its input may be held open
// as a start barrier, its output collected). It never outlives this process,
// nor the object while it still runs.

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;
    // Variables set on top of this process's environment; one without a
    // value is removed.
    using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

    struct Options {
        Environment env;
        std::string workingDirectory; // empty: this process's
        bool holdStdin = false;       // standard input open until release()
        std::string stdinFile;        // else read from this file
        bool captureStdout = false;   // collected for readLine() and readAll()
        std::string stdoutFile;       // else written into this file, from its start
        bool stderrToStdout = false;  // standard error goes where the output goes
        std::string stderrFile;       // else appended to this file
        long addressSpaceKiB = 0;     // the most address space it may take; 0: no limit
    };

    // argv[0] is the program's path; PATH is not searched (FindProgram does).
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess(); // kills and reaps a child that still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // True once the program runs: the fork, the redirections and the exec
    // all worked.
    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Just before the fork, so that a time measured from here covers the
    // exec and all the program did before.
    Clock::time_point startedAt() const { return m_startedAt; }
    // The XDG_RUNTIME_DIR made for the child; empty when the caller chose.
    const std::string& privateRuntimeDirectory() const { return m_runtime; }

    // Closes the child's standard input: a child waiting on it goes on.
    void release();
    void kill(int signal = SIGKILL);
    // Waits up to timeoutMs for the child to end; true when it has.
    bool waitForExit(int timeoutMs);
    bool exited() const { return m_exited; }
    // Once exited: the raw wait status, and whether it exited with 0.
    int status() const { return m_status; }
    bool exitedNormally() const;
    // Once exited: its peak resident set in KiB, and the time from just
    // before the fork to the reaping.
    long maxRssKb() const { return m_maxRssKb; }
    double wallSeconds() const { return m_wallSeconds; }

    // The next line the child writes, without its line end; empty when none
    // comes within timeoutMs.
    std::string readLine(int timeoutMs);
    // Everything the child writes until it closes its output or timeoutMs pass.
    std::string readAll(int timeoutMs);

private:
    pid_t m_pid = -1;
    int m_pidfd = -1;
    int m_stdinWrite = -1;
    int m_stdoutRead = -1;
    bool m_exited = false;
    int m_status = 0;
    long m_maxRssKb = 0;
    double m_wallSeconds = 0;
    Clock::time_point m_startedAt;
    std::string m_runtime;
    std::string m_output;

    // Waits until the child has ended, without reaping it.
    bool waitUntilEnded(int timeoutMs);
    void reap();
    // Appends what arrives within timeoutMs; false at end of output or timeout.
    bool readSome(int timeoutMs);
};

// The path of a program found on PATH, as a shell would find it; empty when
// there is none.
std::string FindProgram(const std::string& name);
