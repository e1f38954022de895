// SPDX-License-Identifier: MIT
// The application object in this process: start-up order, the profile path
// fixed at start-up and handed to the main window, the failure message and
// the second-copy exit. Modal windows are answered by a watcher that records
// what it saw.

#include "program/section_id_app.h"

#include "platform/cp932.h"
#include "platform/single_instance_guard.h"
#include "resources/main_dialog_ids.h"
#include "tests/support/current_folder.h"
#include "tests/support/environment_guard.h"
#include "tests/support/file_bytes.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/working_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class AppTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_folder.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    QString folderFile() const { return QFileInfo(m_folder.settingsPath()).absoluteFilePath(); }

    QTemporaryDir m_runtime;
    EnvironmentGuard m_environment{{"XDG_RUNTIME_DIR"}};
    WorkingFolder m_folder;
};

TEST_F(AppTest, ProfilePathStaysWhereStartUpFixedIt) {
    CSectionIdApp app;
    ASSERT_TRUE(app.FixProfilePath());
    EXPECT_EQ(QFileInfo(app.profilePath()).absoluteFilePath(), folderFile());
    EXPECT_TRUE(QFileInfo(app.profilePath()).isAbsolute());

    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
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

// A folder whose name is no UTF-8 (bytes that are no character, or a name in
// code page 932) holds the profile as any other does: it is read and written
// in that very folder, also once the current directory has moved on.
TEST_F(AppTest, ProfileStaysInAFolderWhoseNameIsNoUtf8) {
    const QByteArray base = QFile::encodeName(m_folder.path());
    const QByteArray names[] = {QByteArray("n\xff\xfe"), QByteArray("\x90\xdd\x92\xe8")};
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        const std::string folder = (base + "/" + name).toStdString();
        const std::string file = folder + "/TALVENIK.INI";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        {
            std::ofstream out(file, std::ios::binary);
            out << "[TALVENIK]\r\nNAME=Alice\r\n";
        }
        ASSERT_EQ(::chdir(folder.c_str()), 0);
        CSectionIdApp app;
        ASSERT_TRUE(app.FixProfilePath());
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));

        EXPECT_EQ(app.GetProfileString("TALVENIK", "NAME"), "Alice");
        EXPECT_TRUE(app.WriteProfileString("TALVENIK", "NAME", "Bob"));
        EXPECT_TRUE(app.WriteProfileInt("TALVENIK", "TIMERLOOP", 1));
        EXPECT_EQ(app.GetProfileInt("TALVENIK", "TIMERLOOP", 0), 1u);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes, "[TALVENIK]\r\nNAME=Bob\r\nTIMERLOOP=1\r\n");
        EXPECT_FALSE(QFileInfo::exists(folderFile()));
        ::unlink(file.c_str());
        ::rmdir(folder.c_str());
    }
    // Nothing was written anywhere else, under a name with stand-in characters.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(AppTest, NoProfileBeforeStartUpOrAfterShutDown) {
    CSectionIdApp app;
    EXPECT_TRUE(app.profilePath().isEmpty());
    EXPECT_FALSE(app.WriteProfileString("TALVENIK", "NAME", "x"));
    EXPECT_EQ(app.GetProfileString("TALVENIK", "NAME", "dflt"), "dflt");
    EXPECT_FALSE(QFileInfo::exists("TALVENIK.INI"));

    ASSERT_TRUE(app.FixProfilePath());
    ASSERT_TRUE(app.WriteProfileString("TALVENIK", "NAME", "x"));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_TRUE(app.profilePath().isEmpty());
    EXPECT_FALSE(app.WriteProfileString("TALVENIK", "NAME", "y"));
    EXPECT_EQ(ReadBytes(folderFile()), "[TALVENIK]\r\nNAME=x\r\n");
}

TEST_F(AppTest, InitInstanceRunsTheMainWindowModallyAndReturnsFalse) {
    CSectionIdApp app;
    ModalWatcher watcher;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(watcher.seen, QStringList{QStringLiteral("dialog|%1|application modal")
                                            .arg(talvenik::res::main_dialog::kTemplateId)});
    EXPECT_EQ(QFileInfo(app.profilePath()).absoluteFilePath(), folderFile());
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_TRUE(app.profilePath().isEmpty());
}

// The main window reads and writes the settings of the path fixed at
// start-up: it cuts a stored name that is too long and saves it cut when it
// closes, in that file and nowhere else.
TEST_F(AppTest, InitInstanceHandsTheFixedSettingsToTheMainWindow) {
    ASSERT_TRUE(WriteBytes(folderFile(), "[TALVENIK]\r\nNAME=ABCDEFGHIJKLMNO\r\n"));
    CSectionIdApp app;
    ModalWatcher watcher;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(watcher.seen, QStringList{QStringLiteral("dialog|%1|application modal")
                                            .arg(talvenik::res::main_dialog::kTemplateId)});
    EXPECT_EQ(ReadBytes(folderFile()), "[TALVENIK]\r\nNAME=ABCDEFGHIJKL\r\n");
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"TALVENIK.INI"});
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(AppTest, SecondCopyEndsWithoutAnyWindow) {
    const talvenik::SingleInstanceGuard running{QLatin1String(talvenik::kSingleInstanceGuardName)};
    ASSERT_EQ(running.state(), talvenik::SingleInstanceGuard::State::Held);

    CSectionIdApp app;
    ModalWatcher watcher;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(watcher.seen.isEmpty()) << watcher.seen.join(' ').toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    EXPECT_TRUE(app.profilePath().isEmpty());
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(AppTest, DeletedCurrentFolderShowsTheFailureAndEnds) {
    ASSERT_TRUE(QDir().mkdir("gone"));
    ASSERT_TRUE(QDir::setCurrent("gone"));
    ASSERT_EQ(::rmdir(QFile::encodeName(m_folder.filePath("gone")).constData()), 0);

    CSectionIdApp app;
    ModalWatcher watcher;
    EXPECT_FALSE(app.InitInstance());
    // Only the message, one OK button, and no main window after it.
    EXPECT_EQ(watcher.seen, QStringList{"box|TALVENIK|初期化に失敗しました。|OK"});
    EXPECT_TRUE(app.profilePath().isEmpty());
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_TRUE(talvenik::EncodeCp932("初期化に失敗しました。").ok());
}

} // namespace
