// SPDX-License-Identifier: MIT
#include "shell_open.h"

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
// writes its arguments to a log and exits with the status it is told.
class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid() && bin.isValid());
        savedPath = qgetenv("PATH");
        savedDir = QDir::currentPath();
        QDir::setCurrent(work.path());
        qputenv("PATH", bin.path().toLocal8Bit() + ":/usr/bin:/bin");
        log = bin.filePath(QStringLiteral("opener.log"));
        WriteOpener(0);
    }
    void TearDown() override {
        QDir::setCurrent(savedDir);
        qputenv("PATH", savedPath);
    }

    void WriteOpener(int status, const QString& extra = {}) {
        const QString script = QStringLiteral("#!/bin/sh\n"
                                              "printf '%s\\n' \"$#\" \"$@\" > '%1'\n"
                                              "%2\n"
                                              "exit %3\n")
                                   .arg(log, extra)
                                   .arg(status);
        WriteExecutable(bin.filePath(QStringLiteral("xdg-open")), script);
    }
    static void WriteExecutable(const QString& path, const QString& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void Touch(const QString& name) {
        QFile f(work.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The opener's arguments, one a line after their count; empty if it never ran.
    QStringList OpenerArguments() const {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        lines.removeLast();
        return lines;
    }
    static bool WaitForFile(const QString& path) {
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(path) && clock.elapsed() < 5000)
            QTest::qWait(20);
        return QFileInfo::exists(path);
    }

    QTemporaryDir work;
    QTemporaryDir bin;
    QByteArray savedPath;
    QString savedDir;
    QString log;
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
        EXPECT_FALSE(QFileInfo::exists(bin.filePath(QStringLiteral("pwned%1").arg(i)))) << i;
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
    const QString done = bin.filePath(QStringLiteral("done"));
    WriteOpener(0, QStringLiteral("sleep 1; touch '%1'").arg(done));
    Touch(QStringLiteral("manual.htm"));
    EXPECT_TRUE(talvenik::ShellOpen(QStringLiteral("manual.htm"), 100ms));
    EXPECT_FALSE(QFileInfo::exists(done));
    EXPECT_TRUE(WaitForFile(done)); // it was left to run, not killed
}

} // namespace
