// SPDX-License-Identifier: MIT
// The program itself on a virtual X server: started in a folder as a user
// starts it, then closed the way a window manager closes it (the close box,
// Alt+F4). What it restored at start-up is what it saves on the way out.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#ifndef TALVENIK_PROGRAM
#error "TALVENIK_PROGRAM must name the program"
#endif
#ifndef X_WINDOW_CLOSE
#error "X_WINDOW_CLOSE must name the closing tool"
#endif

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// "アイ" and "ア" in code page 932.
const QByteArray kAi("\x83\x41\x83\x43");
const QByteArray kA("\x83\x41");

TEST(TalvenikWindowProcess, StartAndCloseKeepTheRestoredName) {
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";

    const struct {
        const char* label;
        std::optional<QByteArray> stored; // nothing: no TALVENIK.INI at all
        QByteArray saved;
    } cases[] = {
        {"first start", std::nullopt, "[TALVENIK]\r\nNAME=\r\n"},
        {"plain", "[TALVENIK]\r\nNAME=Alice\r\n", "[TALVENIK]\r\nNAME=Alice\r\n"},
        {"fifteen bytes", "[TALVENIK]\r\nNAME=ABCDEFGHIJKLMNO\r\nTIMERLOOP=1\r\n",
         "[TALVENIK]\r\nNAME=ABCDEFGHIJKL\r\nTIMERLOOP=1\r\n"},
        {"half a character", "[TALVENIK]\r\nNAME=abcdefghijk" + kA + "\r\n",
         "[TALVENIK]\r\nNAME=abcdefghijk\r\n"},
        {"double-byte", "[TALVENIK]\r\nNAME=" + kAi + "x\r\n",
         "[TALVENIK]\r\nNAME=" + kAi + "x\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir folder;
        QTemporaryDir runtime;
        ASSERT_TRUE(folder.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString ini = folder.filePath(QStringLiteral("TALVENIK.INI"));
        if (c.stored) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(*c.stored), c.stored->size());
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the X server's own platform
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess run;
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(folder.path());
        run.setProcessChannelMode(QProcess::MergedChannels);
        // The program in the background, closed once its window is up; its
        // exit status is the run's.
        const QString script = QStringLiteral(
            "\"$0\" & p=$!; if \"$1\" TALVENIK 20000; then wait $p; else kill $p; wait $p; "
            "exit 99; fi");
        // xvfb-run picks a display number that no other server holds.
        run.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"),
                            QStringLiteral("-screen 0 640x480x24"), QStringLiteral("sh"),
                            QStringLiteral("-c"), script, QStringLiteral(TALVENIK_PROGRAM),
                            QStringLiteral(X_WINDOW_CLOSE)});
        ASSERT_TRUE(run.waitForFinished(60000)) << "the program did not end after its close";
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        const std::string output = run.readAll().toStdString();
        EXPECT_EQ(run.exitCode(), 0) << output;
        // One request of the window manager is enough.
        EXPECT_EQ(output.find("closed after"), std::string::npos) << output;
        EXPECT_EQ(ReadBytes(ini), c.saved);
    }
}

} // namespace
