// SPDX-License-Identifier: MIT
#pragma once

// What the benchmarks that watch a program from outside share: a private X
// server of the screen they measure on, a work folder of their own, the
// environment a program is started in there, and the CPU time it has used.

#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace talvenik::bench {

// 1280 x 1024 at 96 dots per inch, so that the toolkit scales nothing.
inline constexpr XServer::Options kBenchScreen{1280, 1024, 96};

// A program put in one of a benchmark's two places.
struct Program {
    std::string label;
    std::string path;
};

// The display of a server that came up; throws std::runtime_error otherwise.
const std::string& DisplayOf(const XServer& server);

// A fresh folder under /tmp with a private runtime folder in it (runtime/,
// mode 0700); removed with all it holds when the object goes.
class WorkFolder {
public:
    // `name` starts the folder's name, such as "talvenik-bench".
    explicit WorkFolder(const std::string& name);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path runtime() const { return m_path / "runtime"; }

private:
    std::filesystem::path m_path;
};

// How a program under measurement starts: in the work folder, on the
// display, with the folder's runtime folder, its standard error appended to
// `stderrLog` and no message bus to look for.
ChildProcess::Options ProgramLaunch(const WorkFolder& folder, const std::string& display,
                                    const std::filesystem::path& stderrLog);

// What a program wrote to its standard error log, to go with a failure
// (empty when nothing).
std::string ErrorsLogged(const std::filesystem::path& log);

// Whether the child still runs, or how it ended, to go with a failure: "it
// was still running", "it had ended with exit status 1", ...
std::string ProcessState(ChildProcess& child);

// The CPU time in milliseconds that all threads of the process have run,
// those that have ended too. Less disturbed by other work on the machine than
// the wall time, so it tells a real difference from noise.
double ProcessCpuMs(pid_t pid);

} // namespace talvenik::bench
