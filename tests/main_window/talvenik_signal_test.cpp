// SPDX-License-Identifier: MIT
// The program on a virtual X server, ended by SIGTERM, SIGHUP or SIGINT as
// logging out, kill or Ctrl+C end it: whatever window is open, the run ends
// as closing the main window ends it, the name (and, with the timer open, its
// repeat box) is saved, and the exit status is 0. Keys typed through the X
// test extension change the name and open the windows.

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/x_display.h"
#include "tests/support/x_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

#ifndef TALVENIK_PROGRAM
#error "TALVENIK_PROGRAM must name the program"
#endif

namespace {

constexpr const char* kMain = "TALVENIK";
constexpr const char* kTimer = "マグエサ build ver1.1a";
constexpr const char* kSheet = "データシート";
// The toolkit's file chooser, in its Japanese: "Open".
constexpr const char* kChooser = "開く";

// One step: keys typed into the window titled `into`, then a wait for `count`
// windows titled `until`.
struct Keys {
    std::string into;
    std::string keys;
    std::string until;
    int count = 1;
};

// The name field has the focus when the main window opens; its buttons
// follow in the template's order: data sheet, element list, timer, about,
// help. In the timer the focus starts on its close button; the sound button
// is the fifth stop from there.
const Keys kMainWindowUp{kMain, "", "", 0};
const Keys kOpenTimer{kMain, "a,l,i,c,e,Tab,Tab,Tab,space", kTimer};
const Keys kOpenSheet{kMain, "b,o,b,Tab,space", kSheet};
// The help page is missing: its message box is a second window titled TALVENIK.
const Keys kOpenMessageBox{kMain, "c,a,t,Tab,Tab,Tab,Tab,Tab,space", kMain, 2};
const Keys kOpenTimerToo{kMain, "d,o,g,Tab,Tab,Tab,space", kTimer};
const Keys kOpenChooser{kTimer, "Tab,Tab,Tab,Tab,space", kChooser};

struct Case {
    const char* label;
    std::vector<int> sent; // signals, one right after the other
    QByteArray ini;        // TALVENIK.INI at the start; empty for none
    std::vector<Keys> steps;
    std::vector<QByteArray> saved; // lines TALVENIK.INI holds at the end
    int survived = 0;              // a signal the program was started with ignored
};

std::string SignalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "SIGINT";
}

class SignalEndTest : public testing::Test {
protected:
    void SetUp() override {
        if (XServer::ProgramPath().empty())
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(m_server.isValid()) << "Xvfb did not start";
        m_display = std::make_unique<XDisplay>(m_server.display());
        ASSERT_TRUE(m_display->isValid()) << "cannot connect to " << m_server.display();
    }

    // Waits for the window of the step, types its keys, and waits for the
    // windows they open; 30 seconds a wait.
    ::testing::AssertionResult Take(const Keys& step) const {
        constexpr std::chrono::seconds kStepTimeout(30);
        // A key lands on its own, after what the last one did was handled.
        constexpr std::chrono::milliseconds kKeyPause(60);
        const std::vector<XDisplay::Window> targets =
            m_display->waitForWindows(step.into, 1, kStepTimeout);
        if (targets.empty())
            return ::testing::AssertionFailure()
                   << "the window " << step.into << " did not come up";
        if (!m_display->typeKeys(targets.front(), step.keys, kKeyPause))
            return ::testing::AssertionFailure() << "no key for one of " << step.keys;
        const std::size_t count = static_cast<std::size_t>(step.count);
        if (!step.until.empty() &&
            m_display->waitForWindows(step.until, count, kStepTimeout).size() < count)
            return ::testing::AssertionFailure()
                   << "the window " << step.until << " did not come up";
        return ::testing::AssertionSuccess();
    }

    // Runs the case; with `prefix`, the program is started through it (as
    // `nohup PROGRAM`).
    void Run(const Case& c, const std::vector<std::string>& prefix = {}) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString ini = folder.filePath(QStringLiteral("TALVENIK.INI"));
        if (!c.ini.isEmpty()) {
            ASSERT_TRUE(WriteBytes(ini, c.ini));
        }

        ChildProcess::Options options;
        options.env = {{"DISPLAY", m_server.display()}, {"QT_QPA_PLATFORM", "xcb"}};
        options.workingDirectory = QFile::encodeName(folder.path()).toStdString();
        std::vector<std::string> argv = prefix;
        argv.push_back(TALVENIK_PROGRAM);
        ChildProcess program(argv, options);
        ASSERT_TRUE(program.started());

        for (const Keys& step : c.steps)
            ASSERT_TRUE(Take(step));

        for (int signal : c.sent) {
            program.kill(signal);
            if (signal == c.survived) {
                // Taken as the program was told to take it: ignored. The
                // next signal shows that it still runs and still saves.
                ASSERT_FALSE(program.waitForExit(1000)) << "the ignored signal ended it";
            }
        }
        ASSERT_TRUE(program.waitForExit(60000)) << "the program did not end";
        EXPECT_TRUE(WIFEXITED(program.status()))
            << "ended by signal "
            << (WIFSIGNALED(program.status()) ? WTERMSIG(program.status()) : 0);
        EXPECT_EQ(WIFEXITED(program.status()) ? WEXITSTATUS(program.status()) : -1, 0);
        const QByteArray saved = ReadBytes(ini);
        for (const QByteArray& line : c.saved)
            EXPECT_TRUE(saved.contains(line + "\r\n")) << saved.toStdString();
    }

    XServer m_server;
    std::unique_ptr<XDisplay> m_display;
};

TEST_F(SignalEndTest, EachSignalSavesAsClosingTheMainWindowDoes) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        const Case cases[] = {
            // The stored name is cut to 12 bytes when it is restored; only a
            // save writes the cut name back.
            {"the main window",
             {signal},
             "[TALVENIK]\r\nNAME=ABCDEFGHIJKLMNO\r\n",
             {kMainWindowUp},
             {"NAME=ABCDEFGHIJKL"}},
            {"the timer", {signal}, {}, {kOpenTimer}, {"NAME=alice", "TIMERLOOP=0"}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(SignalName(signal) + " with " + c.label);
            Run(c);
        }
    }
}

TEST_F(SignalEndTest, WhateverWindowIsOpenTheRunEndsAndSaves) {
    const Case cases[] = {
        {"the data sheet", {SIGHUP}, {}, {kOpenSheet}, {"NAME=bob"}},
        {"a message box", {SIGINT}, {}, {kOpenMessageBox}, {"NAME=cat"}},
        {"the file chooser",
         {SIGTERM},
         {},
         {kOpenTimerToo, kOpenChooser},
         {"NAME=dog", "TIMERLOOP=0"}},
        {"a second signal while ending",
         {SIGTERM, SIGINT, SIGHUP},
         {},
         {kOpenTimer},
         {"NAME=alice", "TIMERLOOP=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Run(c);
    }
}

// nohup starts the program with SIGHUP ignored, to outlive the terminal:
// a hangup leaves it running, and a later SIGTERM still ends it with a save.
TEST_F(SignalEndTest, AnIgnoredSignalStaysIgnored) {
    const Case c{"nohup",         {SIGHUP, SIGTERM},     "[TALVENIK]\r\nNAME=ABCDEFGHIJKLMNO\r\n",
                 {kMainWindowUp}, {"NAME=ABCDEFGHIJKL"}, SIGHUP};
    Run(c, {"/usr/bin/nohup"});
}

} // namespace
