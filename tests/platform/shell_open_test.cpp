// SPDX-License-Identifier: MIT
#include "platform/shell_open.h"

#include "tests/support/current_folder.h"
#include "tests/support/fake_opener.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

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
    EXPECT_FALSE(talvenik::OpenDocument(QStringLiteral("manual.htm")));
    EXPECT_FALSE(talvenik::OpenDocument(QString()));
    EXPECT_FALSE(talvenik::StartProgramOrOpen(QStringLiteral("Ostravel.exe")));
    EXPECT_FALSE(talvenik::StartProgramOrOpen(QString()));
    EXPECT_TRUE(OpenerArguments().isEmpty());
}

TEST_F(ShellOpenTest, ADocumentGoesToTheOpenerByItsFullPath) {
    Touch(QStringLiteral("manual.htm"));
    EXPECT_TRUE(talvenik::OpenDocument(QStringLiteral("manual.htm")));
    EXPECT_EQ(OpenerArguments(),
              QStringList({QStringLiteral("1"), work.filePath(QStringLiteral("manual.htm"))}));
    // A program's launcher treats a document as a document.
    EXPECT_TRUE(talvenik::StartProgramOrOpen(QStringLiteral("manual.htm")));
    EXPECT_EQ(OpenerArguments(),
              QStringList({QStringLiteral("1"), work.filePath(QStringLiteral("manual.htm"))}));
}

TEST_F(ShellOpenTest, TheOpenersFailureIsReported) {
    Touch(QStringLiteral("manual.htm"));
    for (int status : {1, 2, 3, 4}) {
        WriteOpener(status);
        EXPECT_FALSE(talvenik::OpenDocument(QStringLiteral("manual.htm"))) << status;
        EXPECT_FALSE(talvenik::OpenDocument(QStringLiteral("https://talvenik.example/"))) << status;
    }
}

TEST_F(ShellOpenTest, AnAddressGoesToTheOpenerAsItIs) {
    EXPECT_TRUE(talvenik::OpenDocument(QStringLiteral("https://talvenik.example/a b?x=1")));
    EXPECT_EQ(
        OpenerArguments(),
        QStringList({QStringLiteral("1"), QStringLiteral("https://talvenik.example/a%20b?x=1")}));
}

TEST_F(ShellOpenTest, NoOpenerMeansFailure) {
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    Touch(QStringLiteral("manual.htm"));
    EXPECT_FALSE(talvenik::OpenDocument(QStringLiteral("https://talvenik.example/")));
    EXPECT_FALSE(talvenik::OpenDocument(QStringLiteral("manual.htm")));
}

// An empty or relative PATH entry names the current directory, where the
// help page lies: an xdg-open there is not the desktop's opener.
TEST_F(ShellOpenTest, OnlyAbsolutePathEntriesAreSearchedForTheOpener) {
    Touch(QStringLiteral("manual.htm"));
    WriteExecutable(work.filePath(QStringLiteral("xdg-open")),
                    QStringLiteral("#!/bin/sh\n/usr/bin/touch planted-ran\n"));
    for (const char* path : {"", ":", ".", "./"}) {
        SCOPED_TRACE(path);
        qputenv("PATH", path);
        EXPECT_FALSE(talvenik::OpenDocument(QStringLiteral("manual.htm")));
        EXPECT_FALSE(talvenik::OpenDocument(QStringLiteral("https://talvenik.example/")));
        EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("planted-ran"))));
    }
}

TEST_F(ShellOpenTest, ShellCharactersInANameAreOnlyCharacters) {
    const QString names[] = {
        QStringLiteral("a;touch pwned1;b.htm"), QStringLiteral("$(touch pwned2).htm"),
        QStringLiteral("`touch pwned3`.htm"),   QStringLiteral("x' ; touch pwned4 ; '.htm"),
        QStringLiteral("-e touch pwned5"),
    };
    for (const QString& name : names) {
        EXPECT_FALSE(talvenik::OpenDocument(name)) << name.toStdString(); // not there yet
        Touch(name);
        EXPECT_TRUE(talvenik::OpenDocument(name)) << name.toStdString();
        EXPECT_EQ(OpenerArguments(), QStringList({QStringLiteral("1"), work.filePath(name)}));
    }
    EXPECT_TRUE(talvenik::OpenDocument(QStringLiteral("https://x.example/;touch pwned6")));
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
    EXPECT_TRUE(talvenik::StartProgramOrOpen(QStringLiteral("Ostravel.exe")));
    EXPECT_TRUE(WaitForFile(work.filePath(QStringLiteral("started"))));
    EXPECT_TRUE(OpenerArguments().isEmpty());

    // An executable file that is no native program is a document.
    WriteExecutable(work.filePath(QStringLiteral("game.exe")), QStringLiteral("MZ..."));
    EXPECT_TRUE(talvenik::StartProgramOrOpen(QStringLiteral("game.exe")));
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
    EXPECT_TRUE(talvenik::OpenDocument(QStringLiteral("manual.htm"), 100ms));
    EXPECT_FALSE(QFileInfo::exists(done));
    ASSERT_TRUE(WriteBytes(go, {}));
    EXPECT_TRUE(WaitForFile(done)); // it was left to run, not killed
}

// A help page is a document, whatever its mode and first bytes: it goes to
// the opener and is never run. Only the companion program's launcher runs it.
TEST_F(ShellOpenTest, ADocumentIsNeverRun) {
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"a script", "#!/bin/sh\ntouch ran\n"},
        {"an ELF header", "\x7f"
                          "ELF\x02\x01\x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(::WriteExecutable(work.filePath(QStringLiteral("manual.htm")), c.bytes));
        EXPECT_TRUE(talvenik::OpenDocument(QStringLiteral("manual.htm")));
        EXPECT_EQ(OpenerArguments(),
                  QStringList({QStringLiteral("1"), work.filePath(QStringLiteral("manual.htm"))}));
        EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("ran"))));
    }
    // The same file through the program's launcher is started.
    ASSERT_TRUE(
        ::WriteExecutable(work.filePath(QStringLiteral("manual.htm")), "#!/bin/sh\ntouch ran\n"));
    const qsizetype calls = opener.Calls().size();
    EXPECT_TRUE(talvenik::StartProgramOrOpen(QStringLiteral("manual.htm")));
    EXPECT_TRUE(WaitForFile(work.filePath(QStringLiteral("ran"))));
    EXPECT_EQ(opener.Calls().size(), calls);
}

// The folder's name is bytes, not text: neither one that is no UTF-8 nor one
// in code page 932 may be spelt differently to the opener or the program.
TEST_F(ShellOpenTest, AFolderNameKeepsItsBytes) {
    const QByteArray names[] = {"n\xff\xfe", "\x83\x5c\x83\x74\x83\x67"};
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        const std::filesystem::path folder =
            std::filesystem::path(QFile::encodeName(work.path()).toStdString()) /
            name.toStdString();
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        std::error_code error;
        std::filesystem::current_path(folder, error);
        ASSERT_FALSE(error);
        const QByteArray bytes = QByteArray::fromStdString(folder.native());

        ASSERT_TRUE(WriteBytes(QStringLiteral("manual.htm"), "<html></html>\n"));
        ASSERT_TRUE(
            ::WriteExecutable(QStringLiteral("Ostravel.exe"), "#!/bin/sh\npwd > started\n"));
        EXPECT_TRUE(talvenik::OpenDocument(QStringLiteral("manual.htm")));
        ASSERT_FALSE(opener.RawCalls().isEmpty());
        EXPECT_EQ(opener.RawCalls().last(), QByteArrayList({bytes + "/manual.htm"}));

        EXPECT_TRUE(talvenik::StartProgramOrOpen(QStringLiteral("Ostravel.exe")));
        EXPECT_TRUE(WaitForFile(QStringLiteral("started")));
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return ReadBytes(QStringLiteral("started")).endsWith('\n'); }, 60000));
        EXPECT_EQ(ReadBytes(QStringLiteral("started")), bytes + "\n");

        ASSERT_TRUE(current.Enter(work.path()));
        std::filesystem::remove_all(folder, error);
        EXPECT_FALSE(error);
    }
}

} // namespace
