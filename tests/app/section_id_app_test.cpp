// SPDX-License-Identifier: MIT
// The application object in this process: start-up order, the profile path
// fixed at start-up, the failure message and the second-copy exit. Modal
// windows are answered by a watcher that records what it saw.

#include "cp932.h"
#include "current_folder.h"
#include "environment_guard.h"
#include "file_bytes.h"
#include "modal_watcher.h"
#include "section_id_app.h"
#include "single_instance_guard.h"
#include "template_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The main window's template run bare, as the program runs its main window.
void RunMainTemplate() {
    talvenik::TemplateDialog dlg(102);
    dlg.exec();
}

// Members are built top to bottom and destroyed in reverse, so m_current and m_environment go
// before the two folders they refer to.
class AppTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_folder.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        // Must be set before a guard or the application object looks for its lock file. The
        // private folder keeps a copy of the program that the user is running from looking like a
        // first copy here.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        ASSERT_TRUE(m_current.Enter(m_folder.path()));
    }

    QString folderFile() const {
        return QFileInfo(m_folder.filePath("TALVENIK.INI")).absoluteFilePath();
    }

    QTemporaryDir m_runtime;
    QTemporaryDir m_folder;
    EnvironmentGuard m_environment{{"XDG_RUNTIME_DIR"}};
    CurrentFolder m_current;
};

TEST_F(AppTest, OneProcessWideObject) {
    EXPECT_EQ(CSectionIdApp::instance(), nullptr);
    {
        CSectionIdApp app;
        EXPECT_EQ(CSectionIdApp::instance(), &app);
        EXPECT_EQ(TheApp(), &app);
    }
    EXPECT_EQ(TheApp(), nullptr);
}

TEST_F(AppTest, ProfilePathStaysWhereStartUpFixedIt) {
    CSectionIdApp app;
    ASSERT_TRUE(app.FixProfilePath());
    EXPECT_EQ(QFileInfo(app.profilePath()).absoluteFilePath(), folderFile());
    EXPECT_TRUE(QFileInfo(app.profilePath()).isAbsolute());

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // The current folder moves after the path was fixed. A path kept relative, or worked out again
    // on each call, would now lead into elsewhere, which the missing file below rules out.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    EXPECT_TRUE(app.WriteProfileString("TALVENIK", "NAME", "Abc"));
    EXPECT_TRUE(app.WriteProfileInt("TALVENIK", "TIMERLOOP", 1));
    EXPECT_EQ(ReadBytes(folderFile()), "[TALVENIK]\r\nNAME=Abc\r\nTIMERLOOP=1\r\n");
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("TALVENIK.INI")));
    EXPECT_EQ(app.GetProfileString("TALVENIK", "NAME"), "Abc");
    EXPECT_EQ(app.GetProfileInt("TALVENIK", "TIMERLOOP", 0), 1u);
    EXPECT_EQ(app.GetProfileString("TALVENIK", "NONE", "dflt"), "dflt");
    EXPECT_EQ(app.GetProfileInt("TALVENIK", "NONE", 7), 7u);
}

TEST_F(AppTest, NoProfileBeforeStartUpOrAfterShutDown) {
    CSectionIdApp app;
    EXPECT_TRUE(app.profilePath().isEmpty());
    EXPECT_FALSE(app.WriteProfileString("TALVENIK", "NAME", "x"));
    EXPECT_EQ(app.GetProfileString("TALVENIK", "NAME", "dflt"), "dflt");
    // The relative name resolves in m_folder, which SetUp made the current folder, so the refused
    // write would have shown up here.
    EXPECT_FALSE(QFileInfo::exists("TALVENIK.INI"));

    ASSERT_TRUE(app.FixProfilePath());
    ASSERT_TRUE(app.WriteProfileString("TALVENIK", "NAME", "x"));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_TRUE(app.profilePath().isEmpty());
    EXPECT_FALSE(app.WriteProfileString("TALVENIK", "NAME", "y"));
    // The file still holds x, so the write of y after ExitInstance was refused without touching
    // what was saved.
    EXPECT_EQ(ReadBytes(folderFile()), "[TALVENIK]\r\nNAME=x\r\n");
}

TEST_F(AppTest, InitInstanceRunsTheMainWindowModallyAndReturnsFalse) {
    CSectionIdApp app;
    ModalWatcher watcher;
    // InitInstance returns false after a normal run too, so the result alone cannot tell success
    // from failure. The watcher's record and the fixed profile path make the difference.
    EXPECT_FALSE(app.InitInstance(RunMainTemplate));
    EXPECT_EQ(watcher.seen, QStringList{"dialog|102|application modal"});
    EXPECT_EQ(QFileInfo(app.profilePath()).absoluteFilePath(), folderFile());
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_TRUE(app.profilePath().isEmpty());
}

TEST_F(AppTest, SecondCopyEndsWithoutAnyWindow) {
    // A second guard under the same name is refused even within one process, so this object stands
    // in for a running copy. It has to be declared before the application and outlive the
    // InitInstance call.
    const talvenik::SingleInstanceGuard running{QLatin1String(talvenik::kSingleInstanceGuardName)};
    ASSERT_EQ(running.state(), talvenik::SingleInstanceGuard::State::Held);

    CSectionIdApp app;
    ModalWatcher watcher;
    EXPECT_FALSE(app.InitInstance(RunMainTemplate));
    EXPECT_TRUE(watcher.seen.isEmpty()) << watcher.seen.join(' ').toStdString();
    // The watcher records modal windows; this loop also catches one that was merely shown.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    EXPECT_TRUE(app.profilePath().isEmpty());
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(AppTest, DeletedCurrentFolderShowsTheFailureAndEnds) {
    // SetUp has made m_folder current, so the relative name creates m_folder/gone. Once it is
    // entered and removed, the process has a current folder without a path, and no absolute
    // profile path can be formed from it.
    ASSERT_TRUE(QDir().mkdir("gone"));
    ASSERT_TRUE(QDir::setCurrent("gone"));
    ASSERT_EQ(::rmdir(QFile::encodeName(m_folder.filePath("gone")).constData()), 0);

    CSectionIdApp app;
    ModalWatcher watcher;
    EXPECT_FALSE(app.InitInstance(RunMainTemplate));
    // Only the message, one OK button, and no main window after it.
    EXPECT_EQ(watcher.seen, QStringList{"box|TALVENIK|初期化に失敗しました。|OK"});
    EXPECT_TRUE(app.profilePath().isEmpty());
    EXPECT_EQ(app.ExitInstance(), 0);
    // The message has to be expressible in code page 932 as well as in Unicode.
    EXPECT_TRUE(talvenik::EncodeCp932("初期化に失敗しました。").ok());
}

} // namespace
