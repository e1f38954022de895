// SPDX-License-Identifier: MIT
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

// Runs a program for a test in a child process and follows it to its end. The constructor prepares
// everything in the parent and forks; ChildSide then sets up streams, folder and limit and
// executes the program, while a report pipe tells the parent whether that worked. Only then are
// m_pid and the descriptors for input, output and waiting stored. waitForExit() first waits
// without collecting the child, then reap() collects its status and usage once, after which no
// more signals go to that pid.
extern char** environ;

namespace {

constexpr const char* kRuntimeVariable = "XDG_RUNTIME_DIR";

// A name listed without a value counts as changed too: that is how a variable is removed.
bool Changes(const ChildProcess::Environment& changes, const std::string& name) {
    for (const auto& [changed, value] : changes)
        if (changed == name)
            return true;
    return false;
}

std::vector<std::string> MergedEnvironment(const ChildProcess::Environment& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::size_t equals = entry.find('=');
        // Changed variables are left out here and added below, so no name appears twice. With A=1
        // and B=1 inherited, changes of A to nothing and B to 2 leave just B=2.
        if (!Changes(changes, entry.substr(0, equals)))
            env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value)
            env.push_back(name + "=" + *value);
    return env;
}

// The pointers lead into the strings themselves, so the vector must outlive them and stay
// unchanged. execve() needs the null at the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// A new folder that only this user may enter, as a session's runtime folder is.
std::string MakePrivateFolder() {
    const char* temporary = std::getenv("TMPDIR");
    std::string folder =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/talvenik-runtime-XXXXXX";
    // mkdtemp() fills in the X's in the string's own buffer and makes the folder with mode 0700.
    return ::mkdtemp(folder.data()) ? folder : std::string();
}

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Never negative, because poll() takes a negative timeout as no limit; a deadline that has
    // passed gives 0.
    return std::max(0, static_cast<int>(left.count()));
}

// What the child does between the fork and the exec: only calls that are
// safe in a copy of a process with other threads, on what the parent made
// ready. A failure's errno goes to `report`.
struct ChildSide {
    char** argv;
    char** envp;
    pid_t parent;
    int report;
    // For the streams, -1 or a null path means that the child keeps what it inherited.
    int stdinFrom = -1; // held standard input
    const char* stdinFile = nullptr;
    int stdoutTo = -1; // collected standard output
    const char* stdoutFile = nullptr;
    bool stderrToStdout = false;
    const char* stderrFile = nullptr;
    const char* directory = nullptr;
    long addressSpaceKiB = 0;

    [[noreturn]] void fail() const {
        // Taken first, since write() may change errno. Leaving by _exit() then skips the exit
        // handlers and unflushed buffers copied from the parent.
        const int error = errno;
        (void)!::write(report, &error, sizeof error);
        ::_exit(127);
    }
    void openOnto(const char* path, int fd, int flags) const {
        const int opened = ::open(path, flags, 0644);
        if (opened < 0 || ::dup2(opened, fd) < 0)
            fail();
        ::close(opened);
    }
    [[noreturn]] void run() const {
        // Gone with this process, however it ends; and at once if it already has.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal comes only for a parent that ends after prctl(); one that ended before
        // it shows as a changed parent pid.
        if (::getppid() != parent)
            ::_exit(127);
        // The copy that dup2() makes has no close-on-exec flag, so it survives the exec while the
        // pipe's own descriptors close.
        if (stdinFrom >= 0 && ::dup2(stdinFrom, STDIN_FILENO) < 0)
            fail();
        if (stdinFile)
            openOnto(stdinFile, STDIN_FILENO, O_RDONLY);
        if (stdoutTo >= 0 && ::dup2(stdoutTo, STDOUT_FILENO) < 0)
            fail();
        if (stdoutFile)
            openOnto(stdoutFile, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        // Comes after standard output is in place, so that errors follow it to the pipe or file.
        if (stderrToStdout && ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0)
            fail();
        if (stderrFile)
            openOnto(stderrFile, STDERR_FILENO, O_WRONLY | O_CREAT | O_APPEND);
        // Comes after the redirections, so their relative paths count from the parent's folder,
        // while a relative argv[0] counts from the new one.
        if (directory && ::chdir(directory) != 0)
            fail();
        if (addressSpaceKiB > 0) {
            const rlim_t bytes = static_cast<rlim_t>(addressSpaceKiB) * 1024;
            const rlimit limit{bytes, bytes};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                fail();
        }
        ::execve(argv[0], argv, envp);
        // Reached only if execve() failed. It does not search PATH, so argv[0] has to be a path,
        // such as FindProgram() gives.
        fail();
    }
};

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    if (argv.empty())
        return;
    Environment changes = options.env;
    // A caller who sets or removes the variable decides for itself; otherwise the child gets a
    // fresh folder, which the destructor removes.
    if (!Changes(changes, kRuntimeVariable)) {
        m_runtime = MakePrivateFolder();
        if (m_runtime.empty())
            return;
        changes.emplace_back(kRuntimeVariable, m_runtime);
    }
    // These copies and pointer lists are made before the fork because the child must not allocate
    // memory after it.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = MergedEnvironment(changes);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);

    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int report[2] = {-1, -1};
    const auto closeAll = [&] {
        for (int fd : {in[0], in[1], out[0], out[1], report[0], report[1]})
            if (fd >= 0)
                ::close(fd);
    };
    // Close-on-exec keeps the pipe ends out of executed programs. For the report pipe it is also
    // the signal: a successful exec closes the child's end.
    if ((options.holdStdin && ::pipe2(in, O_CLOEXEC) != 0) ||
        (options.captureStdout && ::pipe2(out, O_CLOEXEC) != 0) ||
        ::pipe2(report, O_CLOEXEC) != 0) {
        closeAll();
        return;
    }
    // An empty string becomes null, which ChildSide takes as not given.
    auto text = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    ChildSide child{argp.data(), envp.data(), ::getpid(), report[1]};
    child.stdinFrom = in[0];
    child.stdinFile = options.holdStdin ? nullptr : text(options.stdinFile);
    child.stdoutTo = out[1];
    child.stdoutFile = options.captureStdout ? nullptr : text(options.stdoutFile);
    child.stderrToStdout = options.stderrToStdout;
    child.stderrFile = options.stderrToStdout ? nullptr : text(options.stderrFile);
    child.directory = text(options.workingDirectory);
    child.addressSpaceKiB = options.addressSpaceKiB;

    m_startedAt = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
        child.run();
    if (pid < 0) {
        closeAll();
        return;
    }
    // The parent gives up the child's ends: holding report[1] would leave the read below waiting
    // forever, and holding out[1] would keep the output from ever ending. The -1 stops closeAll()
    // from closing them again.
    for (int* fd : {&in[0], &out[1], &report[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    // The report pipe closes at the exec; an errno on it means there was none.
    int error = 0;
    ssize_t got = 0;
    do
        got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(std::exchange(report[0], -1));
    // Bytes mean the child failed before the program ran; it is collected here so that no zombie
    // stays behind.
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        closeAll();
        return;
    }
    m_stdinWrite = in[1];
    m_stdoutRead = out[0];
    m_pid = pid;
    // On failure this is -1, and waitUntilEnded() falls back to asking at short intervals.
    m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) : ChildProcess(argv, Options()) {}

ChildProcess::~ChildProcess() {
    if (started() && !m_exited) {
        ::kill(m_pid, SIGKILL);
        waitForExit(10000);
    }
    release();
    for (int fd : {m_stdoutRead, m_pidfd})
        if (fd >= 0)
            ::close(fd);
    if (!m_runtime.empty()) {
        // With an error code remove_all() reports trouble without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_runtime, ignored);
    }
}

void ChildProcess::release() {
    if (m_stdinWrite >= 0) {
        ::close(m_stdinWrite);
        // Makes a second call harmless. Closing the write end is what gives the child end of file
        // on its input.
        m_stdinWrite = -1;
    }
}

void ChildProcess::kill(int signal) {
    // Once the child is collected, the system may give its pid to another process.
    if (started() && !m_exited)
        ::kill(m_pid, signal);
}

bool ChildProcess::exitedNormally() const {
    return m_exited && WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0;
}

bool ChildProcess::waitUntilEnded(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (m_pidfd >= 0) {
        // Readable the moment the child ends, so that its wall time is not
        // rounded to a polling step.
        for (;;) {
            pollfd p{m_pidfd, POLLIN, 0};
            const int ready = ::poll(&p, 1, MillisecondsUntil(deadline));
            if (ready > 0)
                return true;
            // 0 means the time is up. An interrupted poll() goes round again with only the time
            // that is left.
            if (ready == 0 || errno != EINTR)
                return false;
        }
    }
    for (;;) {
        siginfo_t info{};
        // WNOWAIT leaves the child for reap() to collect. With WNOHANG the call also succeeds when
        // nothing has ended, which si_pid tells apart.
        if (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == m_pid)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void ChildProcess::reap() {
    rusage usage{};
    pid_t reaped = -1;
    do
        reaped = ::wait4(m_pid, &m_status, 0, &usage);
    while (reaped < 0 && errno == EINTR);
    m_exited = true;
    m_maxRssKb = usage.ru_maxrss;
    // Runs from just before the fork to this moment, so a late waitForExit() counts the delay too.
    m_wallSeconds = std::chrono::duration<double>(Clock::now() - m_startedAt).count();
}

bool ChildProcess::waitForExit(int timeoutMs) {
    if (!started())
        return false;
    if (m_exited)
        return true;
    if (!waitUntilEnded(timeoutMs))
        return false;
    reap();
    return true;
}

bool ChildProcess::readSome(int timeoutMs) {
    // With no time left nothing is read, even if output is waiting. False also stands for a
    // timeout, the end of the output or an error.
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

std::string ChildProcess::readLine(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Reading may go past the line: "one\ntwo" returns "one" and keeps "two" in m_output for the
    // next readLine() or readAll(). An unfinished line stays there as well.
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
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (readSome(MillisecondsUntil(deadline))) {
    }
    return std::exchange(m_output, {});
}

std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // An empty entry means the current folder: "/a::/b" gives "/a", "." and "/b". The <= in
        // the loop lets a colon at the very end count as such an entry too.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}
