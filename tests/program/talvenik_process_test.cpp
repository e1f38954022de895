// SPDX-License-Identifier: MIT
// The program itself, started as a user starts it: one copy runs, every
// further copy ends at once with status 0, and a copy killed with SIGKILL
// does not keep the next one from starting. Its command line and a missing
// display end it with a word on the terminal, before any window.

#include "tests/support/child_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#ifndef TALVENIK_PROGRAM
#error "TALVENIK_PROGRAM must name the program"
#endif

namespace {

// True when the process holds an flock() lock, as the kernel lists them.
bool HoldsFlock(pid_t pid) {
    // A held lock reads like "7: FLOCK ADVISORY WRITE 4242 ...", so the fifth field is the owner's
    // process id. If the list cannot be opened, the loop does not run and the answer is false.
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode;
        long owner = 0;
        // A request still waiting has "->" between the number and the kind. Reading the kind again
        // in that case keeps advisory, mode and owner in step with their columns.
        fields >> number >> kind;
        if (kind == "->")
            fields >> kind;
        fields >> advisory >> mode >> owner;
        if (kind == "FLOCK" && owner == pid)
            return true;
    }
    return false;
}

// Polls every 10 ms until the lock shows up, and gives up early when the process has ended, so a
// start that fails does not use up the whole timeout. With a timeout of 0 it returns false without
// looking once.
bool WaitUntilHolding(ChildProcess& p, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (HoldsFlock(p.pid()))
            return true;
        if (p.waitForExit(0))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A missing file and an empty one both give an empty string.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A last line without a line end counts too: "a\nb" and "a\nb\n" are both 2 lines. A missing file
// has 0.
int Lines(const std::string& path) {
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

std::vector<std::string> Entries(const QString& folder) {
    std::vector<std::string> names;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        names.push_back(name.toStdString());
    return names;
}

// Copies started within one test share one runtime folder and one working folder; gtest builds a
// new fixture for each test, which keeps them apart from the copies of other tests.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_folder.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    }

    // The offscreen platform lets the program run without a display. A failure to start is an
    // EXPECT because ASSERT returns without a value and cannot stand in a function that returns a
    // pointer.
    std::unique_ptr<ChildProcess> start() {
        ChildProcess::Options options;
        options.env = {{"XDG_RUNTIME_DIR", m_runtime.path().toStdString()},
                       {"QT_QPA_PLATFORM", "offscreen"}};
        options.workingDirectory = m_folder.path().toStdString();
        options.captureStdout = true;
        options.holdStdin = true;
        auto p =
            std::make_unique<ChildProcess>(std::vector<std::string>{TALVENIK_PROGRAM}, options);
        EXPECT_TRUE(p->started());
        return p;
    }

    // The status is read after the exit, and WIFEXITED comes first because WEXITSTATUS means
    // nothing for a process ended by a signal. A failed ASSERT leaves this helper but not the
    // calling test.
    static void expectEndsSilently(ChildProcess& p) {
        ASSERT_TRUE(p.waitForExit(60000)) << "a second copy must end at once";
        ASSERT_TRUE(WIFEXITED(p.status()));
        EXPECT_EQ(WEXITSTATUS(p.status()), 0);
        EXPECT_EQ(p.readAll(100), "");
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_folder;
};

TEST_F(ProgramTest, SecondCopyEndsAtOnceAndTheFirstRunsOn) {
    auto first = start();
    // Without this wait the second copy could win the lock, and the checks below would be made on
    // the wrong one.
    ASSERT_TRUE(WaitUntilHolding(*first, 60000));
    auto second = start();
    expectEndsSilently(*second);
    EXPECT_FALSE(first->waitForExit(0));
    EXPECT_TRUE(HoldsFlock(first->pid()));
}

TEST_F(ProgramTest, CopiesStartedTogetherLeaveOneRunning) {
    std::vector<std::unique_ptr<ChildProcess>> copies;
    for (int i = 0; i < 4; ++i)
        copies.push_back(start());
    int running = 0;
    int ended = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A copy that has neither ended nor taken the lock is still starting: 1 running and 2 ended
    // make 3, and the loop goes on. Two holders and two ended copies would also make 4 and leave
    // the loop, which is why the counts are checked separately below.
    while (running + ended < 4 && std::chrono::steady_clock::now() < deadline) {
        // Counted anew in each round; otherwise a copy seen twice would be added twice.
        running = 0;
        ended = 0;
        for (auto& c : copies) {
            if (c->waitForExit(0)) {
                EXPECT_TRUE(WIFEXITED(c->status()) && WEXITSTATUS(c->status()) == 0);
                ++ended;
            } else if (HoldsFlock(c->pid())) {
                ++running;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(running, 1);
    EXPECT_EQ(ended, 3);
}

TEST_F(ProgramTest, KilledCopyDoesNotBlockTheNextStart) {
    auto first = start();
    ASSERT_TRUE(WaitUntilHolding(*first, 60000));
    first->kill(SIGKILL);
    // The kernel drops the lock as the killed process goes away, so the next copy must not start
    // before that exit is seen.
    ASSERT_TRUE(first->waitForExit(30000));

    auto next = start();
    EXPECT_TRUE(WaitUntilHolding(*next, 60000)) << "the next copy must start normally";
    EXPECT_FALSE(next->waitForExit(0));
}

// Asked for its help or version, or given an option it does not know, the
// program answers on the terminal and ends: it needs no display for that,
// opens no window and writes nothing where it was started.
TEST_F(ProgramTest, HelpVersionAndUnknownOptionsOpenNoWindowAndWriteNothing) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out, err; // the first line each
    } cases[] = {
        {{"--help"}, 0, "Usage: talvenik [--user-folder]", ""},
        {{"-h", "--user-folder"}, 0, "Usage: talvenik [--user-folder]", ""},
        {{"--version"}, 0, "talvenik 0.4a", ""},
        {{"--bogus"}, 2, "", "talvenik: unknown option '--bogus'"},
        {{"--user-folder", "extra"}, 2, "", "talvenik: unexpected argument 'extra'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // The output files lie in the working folder that must end up empty, so they are removed
        // before its entries are compared.
        const std::string out = m_folder.filePath("out").toStdString() + ".txt";
        const std::string err = m_folder.filePath("err").toStdString() + ".txt";
        // QT_QPA_PLATFORM is cleared with the display variables: a value such as offscreen,
        // inherited from the test run, would hide that the program wants a display.
        ChildProcess::Options options;
        // No display at all: none is needed.
        options.env = {{"XDG_RUNTIME_DIR", m_runtime.path().toStdString()},
                       {"DISPLAY", std::nullopt},
                       {"WAYLAND_DISPLAY", std::nullopt},
                       {"QT_QPA_PLATFORM", std::nullopt}};
        options.workingDirectory = m_folder.path().toStdString();
        options.stdinFile = "/dev/null";
        options.stdoutFile = out;
        options.stderrFile = err;
        std::vector<std::string> argv{TALVENIK_PROGRAM};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        ChildProcess p(argv, options);
        ASSERT_TRUE(p.started());
        ASSERT_TRUE(p.waitForExit(60000));
        ASSERT_TRUE(WIFEXITED(p.status())) << "ended by signal " << WTERMSIG(p.status());
        EXPECT_EQ(WEXITSTATUS(p.status()), c.status);
        const std::string printed = FirstLine(out), complained = FirstLine(err);
        EXPECT_EQ(printed, c.out);
        EXPECT_EQ(complained, c.err);
        if (c.status == 2) {
            EXPECT_EQ(Lines(err), 2) << "one line and where to look";
        }
        ::unlink(out.c_str());
        ::unlink(err.c_str());
        EXPECT_EQ(Entries(m_folder.path()), std::vector<std::string>());
    }
}

// Without a display to connect to, one line says so and points to the
// terminal program; the status is 1, not the toolkit's abort, and nothing
// is written.
TEST_F(ProgramTest, NoDisplayIsOneLineAndStatusOne) {
    // Two ways to have no display: no variable at all, and an X display number where the
    // connection fails.
    const struct {
        const char* label;
        ChildProcess::Environment env;
    } cases[] = {
        {"DISPLAY unset",
         {{"DISPLAY", std::nullopt},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"QT_QPA_PLATFORM", std::nullopt}}},
        {"a display nobody serves",
         {{"DISPLAY", ":9876"}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "xcb"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string err = m_folder.filePath("err").toStdString() + ".txt";
        ChildProcess::Options options;
        options.env = c.env;
        options.env.emplace_back("XDG_RUNTIME_DIR", m_runtime.path().toStdString());
        options.workingDirectory = m_folder.path().toStdString();
        options.stdinFile = "/dev/null";
        // Both streams go into one file, so the count of 1 line below covers whatever either of
        // them printed.
        options.stdoutFile = err;
        options.stderrToStdout = true;
        ChildProcess p({TALVENIK_PROGRAM}, options);
        ASSERT_TRUE(p.started());
        ASSERT_TRUE(p.waitForExit(60000));
        ASSERT_TRUE(WIFEXITED(p.status())) << "ended by signal " << WTERMSIG(p.status());
        EXPECT_EQ(WEXITSTATUS(p.status()), 1);
        EXPECT_EQ(FirstLine(err),
                  "talvenik: no display (DISPLAY is not set or cannot be reached); try "
                  "talvenik-cli");
        EXPECT_EQ(Lines(err), 1);
        ::unlink(err.c_str());
        EXPECT_EQ(Entries(m_folder.path()), std::vector<std::string>());
    }
}

} // namespace
