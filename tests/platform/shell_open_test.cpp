// SPDX-License-Identifier: MIT
#include "shell_open.h"

#include "current_folder.h"
#include "fake_opener.h"
#include "file_bytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A temporary current directory, and a fake desktop opener first on PATH that
// notes its arguments and exits with the status it is told.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid() && opener.isValid());
        ASSERT_TRUE(current.Enter(work.path()));
        WriteOpener(0);
    }

    void WriteOpener(int status, const QString& extra = {}) {
        ASSERT_TRUE(opener.Install(status, extra));
    }
    static void WriteExecutable(const QString& path, const QString& text) {
        ASSERT_TRUE(::WriteExecutable(path, text.toUtf8()));
    }
    void Touch(const QString& name) {
        QFile f(work.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The last call's argument count, then its arguments; empty if it never ran.
    QStringList OpenerArguments() const {
        const QList<QStringList> calls = opener.Calls();
        if (calls.isEmpty())
            return {};
        return QStringList{QString::number(calls.last().size())} + calls.last();
    }
    // Waits for the file with a generous limit.
    static bool WaitForFile(const QString& path) {
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(path) && clock.elapsed() < 60000)
            QTest::qWait(20);
        return QFileInfo::exists(path);
    }

    QTemporaryDir work;
    FakeOpener opener{QStringLiteral("/usr/bin:/bin")};
    CurrentFolder current;
};

TEST_F(ShellOpenTest, AMissingFileFailsWithoutRunningAnything) {
    EXPECT_FALSE(talvenik::ShellOpen(QStringLiteral("manual.htm")));
    EXPECT_FALSE(talvenik::ShellOpen(QString()));
    EXPECT_TRUE(OpenerArguments().isEmpty());
}

TEST_F(ShellOpenTest, ADocumentGoesToTheOpenerByItsFullPath) {
    Touch(QStringLiteral("manual.htm"));
    EXPECT_TRUE(talvenik::ShellOpen(QStringLiteral("manual.htm")));
    EXPECT_EQ(OpenerArguments(),
              QStringList({QStringLiteral("1"), work.filePath(QStringLiteral("manual.htm"))}));
}

TEST_F(ShellOpenTest, TheOpenersFailureIsReported) {
    Touch(QStringLiteral("manual.htm"));
    for (int status : {1, 2, 3, 4}) {
        WriteOpener(status);
        EXPECT_FALSE(talvenik::ShellOpen(QStringLiteral("manual.htm"))) << status;
        EXPECT_FALSE(talvenik::ShellOpen(QStringLiteral("https://talvenik.example/"))) << status;
    }
}

TEST_F(ShellOpenTest, AnAddressGoesToTheOpenerAsItIs) {
    EXPECT_TRUE(talvenik::ShellOpen(QStringLiteral("https://talvenik.example/a b?x=1")));
    EXPECT_EQ(
        OpenerArguments(),
        QStringList({QStringLiteral("1"), QStringLiteral("https://talvenik.example/a%20b?x=1")}));
}

TEST_F(ShellOpenTest, NoOpenerMeansFailure) {
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    Touch(QStringLiteral("manual.htm"));
    EXPECT_FALSE(talvenik::ShellOpen(QStringLiteral("https://talvenik.example/")));
    EXPECT_FALSE(talvenik::ShellOpen(QStringLiteral("manual.htm")));
}

TEST_F(ShellOpenTest, ShellCharactersInANameAreOnlyCharacters) {
    const QString names[] = {
        QStringLiteral("a;touch pwned1;b.htm"), QStringLiteral("$(touch pwned2).htm"),
        QStringLiteral("`touch pwned3`.htm"),   QStringLiteral("x' ; touch pwned4 ; '.htm"),
        QStringLiteral("-e touch pwned5"),
    };
    for (const QString& name : names) {
        EXPECT_FALSE(talvenik::ShellOpen(name)) << name.toStdString(); // not there yet
        Touch(name);
        EXPECT_TRUE(talvenik::ShellOpen(name)) << name.toStdString();
        EXPECT_EQ(OpenerArguments(), QStringList({QStringLiteral("1"), work.filePath(name)}));
    }
    EXPECT_TRUE(talvenik::ShellOpen(QStringLiteral("https://x.example/;touch pwned6")));
    EXPECT_EQ(
        OpenerArguments(),
        QStringList({QStringLiteral("1"), QStringLiteral("https://x.example/;touch%20pwned6")}));
    QTest::qWait(100);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("pwned%1").arg(i)))) << i;
        EXPECT_FALSE(QFileInfo::exists(opener.folder() + QStringLiteral("/pwned%1").arg(i))) << i;
    }
}

TEST_F(ShellOpenTest, AProgramIsStartedDirectly) {
    WriteExecutable(work.filePath(QStringLiteral("Ostravel.exe")),
                    QStringLiteral("#!/bin/sh\ntouch started\n"));
    EXPECT_TRUE(talvenik::ShellOpen(QStringLiteral("Ostravel.exe")));
    EXPECT_TRUE(WaitForFile(work.filePath(QStringLiteral("started"))));
    EXPECT_TRUE(OpenerArguments().isEmpty());

    // An executable file that is no native program is a document.
    WriteExecutable(work.filePath(QStringLiteral("game.exe")), QStringLiteral("MZ..."));
    EXPECT_TRUE(talvenik::ShellOpen(QStringLiteral("game.exe")));
    EXPECT_EQ(OpenerArguments().value(1), work.filePath(QStringLiteral("game.exe")));
}

TEST_F(ShellOpenTest, AnOpenerStillRunningHasStartedItsApplication) {
    // The opener runs on until the test lets it go, however slow the machine
    // (and for a minute at most, should the test not get that far).
    const QString go = opener.folder() + QStringLiteral("/go");
    const QString done = opener.folder() + QStringLiteral("/done");
    WriteOpener(0, QStringLiteral("i=0; while [ ! -e '%1' ] && [ $i -lt 1200 ]; do sleep 0.05; "
                                  "i=$((i + 1)); done; touch '%2'")
                       .arg(go, done));
    Touch(QStringLiteral("manual.htm"));
    EXPECT_TRUE(talvenik::ShellOpen(QStringLiteral("manual.htm"), 100ms));
    EXPECT_FALSE(QFileInfo::exists(done));
    ASSERT_TRUE(WriteBytes(go, {}));
    EXPECT_TRUE(WaitForFile(done)); // it was left to run, not killed
}

} // namespace
