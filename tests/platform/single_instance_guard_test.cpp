// SPDX-License-Identifier: MIT
// The single-instance guard with real processes: many started at the same
// instant, the holder killed with SIGKILL, a holder's own children.

#include "platform/single_instance_guard.h"
#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"
#include "tests/support/file_bytes.h"
#include "tests/support/forked_child.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <sys/file.h>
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
// Its temporary folder too, where a guard that finds no trusted lock makes
// its private folders: open to everybody, as /tmp is.
class GuardTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_temp.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        ::chmod(QFile::encodeName(m_temp.path()).constData(), 01777);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    }

    // A probe with this process's runtime and temporary folders.
    std::unique_ptr<ChildProcess> startProbe() {
        ChildProcess::Options options;
        options.holdStdin = true;
        options.captureStdout = true;
        options.env = {{"XDG_RUNTIME_DIR", qgetenv("XDG_RUNTIME_DIR").toStdString()},
                       {"TMPDIR", qgetenv("TMPDIR").toStdString()}};
        return std::make_unique<ChildProcess>(std::vector<std::string>{GUARD_PROBE, kName},
                                              options);
    }

    static constexpr const char* kName = "QK7-MaRt318";
    QTemporaryDir m_runtime;
    QTemporaryDir m_temp;
    EnvironmentGuard m_environment{{"XDG_RUNTIME_DIR", "TMPDIR"}};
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

// The copy that holds the guard listens where only this user can have made
// the socket, and every other copy of the user's looks in the same place.
TEST_F(GuardTest, TheChannelLiesWhereOnlyTheUserCanWrite) {
    const QString uid = QString::number(::getuid());
    {
        const SingleInstanceGuard first(kName);
        const SingleInstanceGuard second(kName);
        ASSERT_EQ(second.state(), State::HeldElsewhere);
        EXPECT_EQ(first.channelPath(), m_runtime.filePath("QK7-MaRt318.socket"));
        EXPECT_EQ(second.channelPath(), first.channelPath());
    }
    // Without a runtime folder the lock lies in the shared temporary folder,
    // but the channel does not: anybody could make a socket there first.
    qunsetenv("XDG_RUNTIME_DIR");
    const SingleInstanceGuard first(kName);
    const SingleInstanceGuard second(kName);
    ASSERT_EQ(first.state(), State::Held);
    EXPECT_EQ(QFileInfo(first.lockFile()).absolutePath(), m_temp.path());
    const QString folder = m_temp.filePath("talvenik-" + uid);
    EXPECT_EQ(first.channelPath(), folder + "/QK7-MaRt318.socket");
    EXPECT_EQ(second.channelPath(), first.channelPath());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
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
    // A directory where the lock file should be, and a temporary folder in
    // which no private folder can be made: the guard cannot be set up, and the
    // program runs without it rather than refusing to start.
    ASSERT_TRUE(QDir(m_runtime.path()).mkdir("QK7-MaRt318.lock"));
    qputenv("TMPDIR", "/proc");
    const SingleInstanceGuard guard(kName);
    EXPECT_EQ(guard.state(), State::Unavailable);
    EXPECT_FALSE(guard.anotherCopyRuns());
}

// A lock file that another local user could have made or could hold is not
// used: the guard takes the lock in a private folder of the user's in the
// temporary folder instead, the first of talvenik-UID, talvenik-UID.1, ...
// that is a real folder of the user's that nobody else may enter. Every copy
// finds the same one, so two copies still never run together.
TEST_F(GuardTest, AnUntrustedLockIsNotUsedAndCopiesStayExclusive) {
    const QString uid = QString::number(::getuid());
    const QString shared = QStringLiteral("QK7-MaRt318-%1.lock").arg(uid);
    const QString first = QStringLiteral("talvenik-") + uid;
    const QString second = first + QStringLiteral(".1");
    const bool root = ::geteuid() == 0;
    const auto byNobody = [](const QString& path) {
        return ::chown(QFile::encodeName(path).constData(), kNobodyUid, kNogroupGid) == 0;
    };
    const auto mode = [](const QString& path, mode_t m) {
        return ::chmod(QFile::encodeName(path).constData(), m) == 0;
    };
    const auto file = [](const QString& path) { return WriteBytes(path, {}); };
    const struct {
        const char* label;
        bool runtime;   // XDG_RUNTIME_DIR set
        bool needsRoot; // to make something another user's
        // Plants the lock (or its folder) in the runtime and temporary
        // folders; returns the file a stranger holds locked, or nothing.
        std::function<std::optional<QString>(const QString& runtime, const QString& temp)> plant;
        QString privateFolder; // where the lock must be taken
    } cases[] = {
        {"another user's lock in the temporary folder", false, true,
         [&](const QString&, const QString& t) -> std::optional<QString> {
             const QString lock = t + "/" + shared;
             if (!file(lock) || !mode(lock, 0644) || !byNobody(lock))
                 return QString();
             return lock;
         },
         first},
        {"a world-writable lock in the temporary folder", false, false,
         [&](const QString&, const QString& t) -> std::optional<QString> {
             const QString lock = t + "/" + shared;
             if (!file(lock) || !mode(lock, 0666))
                 return QString();
             return lock;
         },
         first},
        {"a link in the temporary folder", false, false,
         [&](const QString&, const QString& t) -> std::optional<QString> {
             if (!file(t + "/elsewhere") || !QFile::link(t + "/elsewhere", t + "/" + shared))
                 return QString();
             return t + "/elsewhere";
         },
         first},
        {"a world-writable lock in the runtime folder", true, false,
         [&](const QString& r, const QString&) -> std::optional<QString> {
             const QString lock = r + "/QK7-MaRt318.lock";
             if (!file(lock) || !mode(lock, 0666))
                 return QString();
             return lock;
         },
         first},
        {"a link in the runtime folder", true, false,
         [&](const QString& r, const QString& t) -> std::optional<QString> {
             if (!file(t + "/elsewhere") || !QFile::link(t + "/elsewhere", r + "/QK7-MaRt318.lock"))
                 return QString();
             return t + "/elsewhere";
         },
         first},
        {"a folder in the runtime folder", true, false,
         [&](const QString& r, const QString&) -> std::optional<QString> {
             if (!QDir().mkdir(r + "/QK7-MaRt318.lock"))
                 return QString();
             return std::nullopt;
         },
         first},
        {"a runtime folder anybody may write", true, false,
         [&](const QString& r, const QString&) -> std::optional<QString> {
             if (!mode(r, 0777))
                 return QString();
             return std::nullopt;
         },
         first},
        {"the private folder made by another user", false, true,
         [&](const QString&, const QString& t) -> std::optional<QString> {
             if (!QFile::link(t + "/nowhere", t + "/" + shared) || !QDir().mkdir(t + "/" + first) ||
                 !mode(t + "/" + first, 0700) || !byNobody(t + "/" + first))
                 return QString();
             return std::nullopt;
         },
         second},
        {"the private folder a link", false, false,
         [&](const QString&, const QString& t) -> std::optional<QString> {
             if (!QFile::link(t + "/nowhere", t + "/" + shared) || !QDir().mkdir(t + "/mine") ||
                 !mode(t + "/mine", 0700) || !QFile::link(t + "/mine", t + "/" + first))
                 return QString();
             return std::nullopt;
         },
         second},
        {"the private folder open to others", false, false,
         [&](const QString&, const QString& t) -> std::optional<QString> {
             if (!QFile::link(t + "/nowhere", t + "/" + shared) || !QDir().mkdir(t + "/" + first) ||
                 !mode(t + "/" + first, 0755))
                 return QString();
             return std::nullopt;
         },
         second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.needsRoot && !root) {
            std::cout << "[ SKIPPED  ] " << c.label
                      << ": only root can make a file another user's\n";
            continue;
        }
        QTemporaryDir runtime;
        QTemporaryDir temp;
        ASSERT_TRUE(runtime.isValid() && temp.isValid());
        ASSERT_TRUE(mode(runtime.path(), 0700) && mode(temp.path(), 01777));
        if (c.runtime)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const std::optional<QString> held = c.plant(runtime.path(), temp.path());
        ASSERT_TRUE(!held || !held->isEmpty()) << "cannot plant the lock";
        // The stranger holds the planted lock, as one who made it would.
        int strangerFd = -1;
        if (held) {
            strangerFd = ::open(QFile::encodeName(*held).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(strangerFd, 0);
            ASSERT_EQ(::flock(strangerFd, LOCK_EX | LOCK_NB), 0);
        }

        auto guard = std::make_unique<SingleInstanceGuard>(kName);
        EXPECT_EQ(guard->state(), State::Held);
        const QString folder = temp.path() + "/" + c.privateFolder;
        EXPECT_EQ(guard->lockFile(), folder + "/QK7-MaRt318.lock");
        EXPECT_EQ(guard->channelPath(), folder + "/QK7-MaRt318.socket");
        struct stat st {};
        if (::lstat(QFile::encodeName(folder).constData(), &st) == 0) {
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_EQ(st.st_uid, ::geteuid());
        } else {
            ADD_FAILURE() << "no private folder";
        }

        auto refused = startProbe();
        refused->release();
        ASSERT_TRUE(refused->waitForExit(30000));
        EXPECT_TRUE(WIFEXITED(refused->status()) && WEXITSTATUS(refused->status()) == 0)
            << "a second copy must end at once";
        EXPECT_EQ(SingleInstanceGuard(kName).state(), State::HeldElsewhere);

        guard.reset();
        auto next = startProbe();
        next->release();
        EXPECT_EQ(next->readLine(30000), "held");
        if (strangerFd >= 0)
            ::close(strangerFd);
    }
}

} // namespace
