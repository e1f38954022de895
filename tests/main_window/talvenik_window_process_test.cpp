// SPDX-License-Identifier: MIT
// The program itself on a virtual X server: started in a folder as a user
// starts it, then closed the way a window manager closes it (the close box,
// Alt+F4). What it restored at start-up is what it saves on the way out.

#include "tests/support/file_bytes.h"
#include "tests/support/virtual_x.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#ifndef TALVENIK_PROGRAM
#error "TALVENIK_PROGRAM must name the program"
#endif

namespace {

// "アイ" and "ア" in code page 932.
const QByteArray kAi("\x83\x41\x83\x43");
const QByteArray kA("\x83\x41");

TEST(TalvenikWindowProcess, StartAndCloseKeepTheRestoredName) {
    if (!VirtualXAvailable())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";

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
        ASSERT_TRUE(folder.isValid());
        const QString ini = folder.filePath(QStringLiteral("TALVENIK.INI"));
        if (c.stored) {
            ASSERT_TRUE(WriteBytes(ini, *c.stored));
        }

        VirtualXOptions options;
        options.folder = QFile::encodeName(folder.path()).toStdString();
        const VirtualXRun run = RunAndCloseOnVirtualX({TALVENIK_PROGRAM}, options);
        ASSERT_TRUE(run.finished) << "the program did not end after its close";
        EXPECT_TRUE(run.normalExit);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // One request of the window manager is enough.
        EXPECT_EQ(run.closeRequests, 1) << run.output;
        EXPECT_EQ(ReadBytes(ini), c.saved);
    }
}

} // namespace
