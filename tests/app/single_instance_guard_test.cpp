// SPDX-License-Identifier: MIT
// The single-instance guard with real processes: many started at the same
// instant, the holder killed with SIGKILL, a holder's own children.

#include "child_process.h"
#include "environment_guard.h"
#include "single_instance_guard.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef GUARD_PROBE
#error "GUARD_PROBE must name the helper program"
#endif

using talvenik::SingleInstanceGuard;
using State = talvenik::SingleInstanceGuard::State;

namespace {

// Every test gets its own runtime folder, so that it neither sees nor
// disturbs a copy of the program the user is running.
class GuardTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    std::unique_ptr<ChildProcess> startProbe() {
        ChildProcess::Options options;
        options.holdStdin = true;
        options.captureStdout = true;
        options.env = {{"XDG_RUNTIME_DIR", m_runtime.path().toStdString()}};
        return std::make_unique<ChildProcess>(std::vector<std::string>{GUARD_PROBE, kName},
                                              options);
    }

    static constexpr const char* kName = "QK7-MaRt318";
    QTemporaryDir m_runtime;
    EnvironmentGuard m_environment{{"XDG_RUNTIME_DIR"}};
};

TEST_F(GuardTest, LockFileLiesInTheRuntimeFolder) {
    EXPECT_EQ(SingleInstanceGuard::lockFilePath(kName), m_runtime.filePath("QK7-MaRt318.lock"));
}

TEST_F(GuardTest, WithoutRuntimeFolderTheTemporaryFolderCarriesTheUserId) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const EnvironmentGuard tmpdir({"TMPDIR"});
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString path = SingleInstanceGuard::lockFilePath(kName);
    {
        const SingleInstanceGuard first(kName);
        const SingleInstanceGuard second(kName);
        EXPECT_EQ(first.state(), State::Held);
        EXPECT_EQ(second.state(), State::HeldElsewhere);
    }
    EXPECT_EQ(QFileInfo(path).absoluteDir(), QDir(temp.path()));
    EXPECT_EQ(QFileInfo(path).fileName(),
              QString("QK7-MaRt318-%1.lock").arg(static_cast<unsigned>(::getuid())));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(GuardTest, SecondGuardInTheSameProcessFindsItTaken) {
    auto first = std::make_unique<SingleInstanceGuard>(kName);
    EXPECT_EQ(first->state(), State::Held);
    EXPECT_FALSE(first->anotherCopyRuns());
    const SingleInstanceGuard second(kName);
    EXPECT_EQ(second.state(), State::HeldElsewhere);
    EXPECT_TRUE(second.anotherCopyRuns());
    first.reset();
    const SingleInstanceGuard third(kName);
    EXPECT_EQ(third.state(), State::Held);
}

TEST_F(GuardTest, ManyStartedAtOnceLeaveExactlyOneHolder) {
    constexpr int kProbes = 8;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<ChildProcess>> probes;
        for (int i = 0; i < kProbes; ++i) {
            probes.push_back(startProbe());
            ASSERT_TRUE(probes.back()->started());
        }
        for (auto& p : probes)
            p->release();

        int holders = 0;
        int ended = 0;
        for (auto& p : probes) {
            if (p->readLine(30000) == "held") {
                ++holders;
                EXPECT_FALSE(p->waitForExit(0)) << "the holder must keep running";
            } else {
                ASSERT_TRUE(p->waitForExit(30000)) << "a second copy must end at once";
                ASSERT_TRUE(WIFEXITED(p->status()));
                EXPECT_EQ(WEXITSTATUS(p->status()), 0) << "a second copy ends with status 0";
                ++ended;
            }
        }
        EXPECT_EQ(holders, 1);
        EXPECT_EQ(ended, kProbes - 1);
        // The probes die with SIGKILL here; the next round must start free.
    }
}

TEST_F(GuardTest, KilledHolderReleasesTheGuard) {
    auto holder = startProbe();
    holder->release();
    ASSERT_EQ(holder->readLine(30000), "held");

    auto refused = startProbe();
    refused->release();
    ASSERT_TRUE(refused->waitForExit(30000));
    EXPECT_TRUE(WIFEXITED(refused->status()) && WEXITSTATUS(refused->status()) == 0);
    EXPECT_EQ(SingleInstanceGuard(kName).state(), State::HeldElsewhere);

    holder->kill(SIGKILL);
    ASSERT_TRUE(holder->waitForExit(30000));

    auto next = startProbe();
    next->release();
    EXPECT_EQ(next->readLine(30000), "held");
}

// A program the holder starts (a companion program, say) must not keep the
// guard once the holder has ended.
TEST_F(GuardTest, ChildOfTheHolderDoesNotInheritTheGuard) {
    auto guard = std::make_unique<SingleInstanceGuard>(kName);
    ASSERT_EQ(guard->state(), State::Held);
    ChildProcess sleeper({"/bin/sleep", "300"}, {}); // killed when the test ends
    ASSERT_TRUE(sleeper.started());
    guard.reset();

    auto next = startProbe();
    next->release();
    EXPECT_EQ(next->readLine(30000), "held");
    EXPECT_FALSE(sleeper.waitForExit(0));
}

TEST_F(GuardTest, UnusableLockFileLetsTheProgramRunUnguarded) {
    // A directory where the lock file should be: the guard cannot be set up,
    // and the program runs without it rather than refusing to start.
    ASSERT_TRUE(QDir(m_runtime.path()).mkdir("QK7-MaRt318.lock"));
    const SingleInstanceGuard guard(kName);
    EXPECT_EQ(guard.state(), State::Unavailable);
    EXPECT_FALSE(guard.anotherCopyRuns());
}

} // namespace
