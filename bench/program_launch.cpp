// SPDX-License-Identifier: MIT
#include "bench/program_launch.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace talvenik::bench {

namespace fs = std::filesystem;

const std::string& DisplayOf(const XServer& server) {
    if (!server.isValid())
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    return server.display();
}

WorkFolder::WorkFolder(const std::string& name) {
    std::string pattern = "/tmp/" + name + "-XXXXXX";
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    if (!mkdtemp(folder.data()))
        throw std::runtime_error("cannot make a work folder");
    m_path = folder.data();
    fs::create_directory(runtime());
    chmod(runtime().c_str(), 0700);
}

WorkFolder::~WorkFolder() {
    std::error_code error;
    fs::remove_all(m_path, error);
}

ChildProcess::Options ProgramLaunch(const WorkFolder& folder, const std::string& display,
                                    const fs::path& stderrLog) {
    ChildProcess::Options launch;
    launch.workingDirectory = folder.path();
    launch.stdinFile = "/dev/null";
    launch.stdoutFile = "/dev/null";
    launch.stderrFile = stderrLog.string();
    // A desktop session has a message bus. Without its address the bus
    // library would start a process to look for one, at every start and at a
    // moment of its own, which no user's start-up pays: an address where
    // nothing listens fails at once instead.
    launch.env = {
        {"DISPLAY", display},
        {"QT_QPA_PLATFORM", "xcb"},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"XDG_RUNTIME_DIR", folder.runtime().string()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder.path() / "no-session-bus").string()}};
    return launch;
}

std::string ErrorsLogged(const fs::path& log) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().empty() ? std::string() : "; its errors:\n" + text.str();
}

std::string ProcessState(ChildProcess& child) {
    if (!child.waitForExit(0))
        return "it was still running";
    const int status = child.status();
    if (WIFSIGNALED(status))
        return "it had been ended by signal " + std::to_string(WTERMSIG(status));
    return "it had ended with exit status " + std::to_string(WEXITSTATUS(status));
}

double ProcessCpuMs(pid_t pid) {
    clockid_t clock{};
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &t) == 0)
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    // Where the clock cannot be read: the threads that still run.
    double ns = 0;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
    std::error_code error;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        double runtime = 0;
        if (in >> runtime)
            ns += runtime;
    }
    return ns / 1e6;
}

} // namespace talvenik::bench
