// SPDX-License-Identifier: MIT
// The typed settings that the windows are handed: what each setting reads
// and writes in TALVENIK.INI, the first-start step, and that all of it stays
// in the folder the settings were built over, wherever the current directory
// goes.

#include "settings/settings.h"

#include "tests/support/current_folder.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

using talvenik::Settings;
using talvenik::SettingsFolder;

class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_NE(m_settings.file(), nullptr);
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }
    QByteArray Ini() const { return ReadBytes(Path("TALVENIK.INI")); }
    void WriteIni(const QByteArray& bytes) { ASSERT_TRUE(WriteBytes(Path("TALVENIK.INI"), bytes)); }

    QTemporaryDir m_folder;
    Settings m_settings{SettingsFolder::Open(m_folder.path())};
};

TEST_F(SettingsTest, EachSettingHasItsKeyInTheOneSection) {
    EXPECT_EQ(m_settings.nameBytes(), QByteArray());
    EXPECT_FALSE(m_settings.timerLoop());
    EXPECT_FALSE(QFileInfo::exists(Path("TALVENIK.INI")));

    // The name's bytes go in as they are: code page 932, a double-byte
    // character (ア) included.
    const QByteArray name("\x83\x41lice");
    EXPECT_TRUE(m_settings.setNameBytes(name));
    EXPECT_TRUE(m_settings.setTimerLoop(true));
    EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=\x83\x41lice\r\nTIMERLOOP=1\r\n");
    EXPECT_EQ(m_settings.nameBytes(), name);
    EXPECT_TRUE(m_settings.timerLoop());

    EXPECT_TRUE(m_settings.setTimerLoop(false));
    EXPECT_TRUE(m_settings.setNameBytes({}));
    EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=\r\nTIMERLOOP=0\r\n");
    EXPECT_FALSE(m_settings.timerLoop());
    EXPECT_EQ(m_settings.nameBytes(), QByteArray());
    EXPECT_EQ(QFileInfo(m_settings.path()).canonicalFilePath(),
              QFileInfo(Path("TALVENIK.INI")).canonicalFilePath());
}

// Only the program writes TIMERLOOP, as 0 or 1; whatever else a file holds
// reads as repeat when its number is not 0.
TEST_F(SettingsTest, TimerLoopIsAnyNumberButZero) {
    const struct {
        const char* label;
        QByteArray file;
        bool repeat;
    } cases[] = {
        {"one", "[TALVENIK]\r\nTIMERLOOP=1\r\n", true},
        {"zero", "[TALVENIK]\r\nTIMERLOOP=0\r\n", false},
        {"two", "[TALVENIK]\r\nTIMERLOOP=2\r\n", true},
        {"minus one", "[TALVENIK]\r\nTIMERLOOP=-1\r\n", true},
        {"no digits", "[TALVENIK]\r\nTIMERLOOP=on\r\n", false},
        {"empty", "[TALVENIK]\r\nTIMERLOOP=\r\n", false},
        {"key in another case", "[talvenik]\r\ntimerloop=1\r\n", true},
        {"another section", "[OTHER]\r\nTIMERLOOP=1\r\n", false},
        {"absent", "[TALVENIK]\r\nNAME=Alice\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteIni(c.file);
        EXPECT_EQ(m_settings.timerLoop(), c.repeat);
    }
}

// The first start in a folder makes an empty file and reads nothing; a
// folder that has an entry of that name keeps it untouched.
TEST_F(SettingsTest, CreateWhenMissingMakesOnlyAMissingFile) {
    const struct {
        const char* label;
        std::function<bool(const QString& folder)> layOut;
        bool missing;
        const char* file; // where an empty file must then be, or what stays
    } cases[] = {
        {"no entry", [](const QString&) { return true; }, true, "TALVENIK.INI"},
        {"an empty file", [](const QString& f) { return WriteBytes(f + "/TALVENIK.INI", {}); },
         false, "TALVENIK.INI"},
        {"a file with a name",
         [](const QString& f) {
             return WriteBytes(f + "/TALVENIK.INI", "[TALVENIK]\r\nNAME=Bob\r\n");
         },
         false, "TALVENIK.INI"},
        {"a folder of that name", [](const QString& f) { return QDir(f).mkdir("TALVENIK.INI"); },
         false, nullptr},
        {"a link that leads nowhere",
         [](const QString& f) { return QFile::link("real.ini", f + "/TALVENIK.INI"); }, true,
         "real.ini"},
        {"a link to a file",
         [](const QString& f) {
             return WriteBytes(f + "/real.ini", "x") &&
                    QFile::link("real.ini", f + "/TALVENIK.INI");
         },
         false, "real.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(c.layOut(folder.path()));
        const QByteArray before = c.file ? ReadBytes(folder.filePath(c.file)) : QByteArray();
        Settings settings(SettingsFolder::Open(folder.path()));

        EXPECT_EQ(settings.createWhenMissing(), c.missing);
        if (c.file) {
            EXPECT_TRUE(QFileInfo(folder.filePath(c.file)).isFile());
            EXPECT_EQ(ReadBytes(folder.filePath(c.file)), c.missing ? QByteArray() : before);
        }
        // Once there, the file is there.
        EXPECT_FALSE(settings.createWhenMissing());
    }
}

// Built over a folder, the settings stay there: a move of the current
// directory takes neither a read, nor a write, nor the first-start file.
TEST_F(SettingsTest, EverythingStaysInTheFolderWhateverTheCurrentDirectory) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(WriteBytes(elsewhere.filePath("TALVENIK.INI"), "[TALVENIK]\r\nNAME=Other\r\n"));
    CurrentFolder current;
    ASSERT_TRUE(current.Enter(elsewhere.path()));

    EXPECT_TRUE(m_settings.createWhenMissing());
    EXPECT_EQ(Ini(), QByteArray());
    EXPECT_EQ(m_settings.nameBytes(), QByteArray());
    EXPECT_TRUE(m_settings.setNameBytes("Mine"));
    EXPECT_TRUE(m_settings.setTimerLoop(true));
    EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=Mine\r\nTIMERLOOP=1\r\n");
    EXPECT_EQ(ReadBytes(elsewhere.filePath("TALVENIK.INI")), "[TALVENIK]\r\nNAME=Other\r\n");
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"TALVENIK.INI"});

    // Even once the folder's name has changed.
    const QString renamed = m_folder.path() + ".moved";
    ASSERT_TRUE(QDir().rename(m_folder.path(), renamed));
    EXPECT_EQ(m_settings.nameBytes(), "Mine");
    EXPECT_TRUE(m_settings.setNameBytes("Moved"));
    EXPECT_EQ(ReadBytes(renamed + "/TALVENIK.INI"), "[TALVENIK]\r\nNAME=Moved\r\nTIMERLOOP=1\r\n");
    ASSERT_TRUE(QDir().rename(renamed, m_folder.path()));
}

TEST_F(SettingsTest, ATooLargeFileReadsDefaultsAndIsNeverWritten) {
    WriteIni("[TALVENIK]\r\nNAME=Alice\r\nTIMERLOOP=1\r\n");
    QFile ini(Path("TALVENIK.INI"));
    const qint64 size = (qint64{16} << 20) + 1;
    ASSERT_TRUE(ini.resize(size));

    EXPECT_TRUE(m_settings.isTooLarge());
    EXPECT_FALSE(m_settings.createWhenMissing());
    EXPECT_EQ(m_settings.nameBytes(), QByteArray());
    EXPECT_FALSE(m_settings.timerLoop());
    EXPECT_FALSE(m_settings.setNameBytes("Bob"));
    EXPECT_FALSE(m_settings.setTimerLoop(false));
    EXPECT_EQ(QFileInfo(ini).size(), size);

    ASSERT_TRUE(ini.resize(qint64{16} << 20));
    EXPECT_FALSE(m_settings.isTooLarge());
    EXPECT_EQ(m_settings.nameBytes(), "Alice");
}

// Before start-up has fixed a folder, and after shut-down, there is no file.
TEST(SettingsWithoutAFolder, ReadDefaultsAndWriteNothing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CurrentFolder current;
    ASSERT_TRUE(current.Enter(folder.path()));
    Settings settings(nullptr);
    EXPECT_EQ(settings.file(), nullptr);
    EXPECT_TRUE(settings.path().isEmpty());
    EXPECT_FALSE(settings.createWhenMissing());
    EXPECT_FALSE(settings.isTooLarge());
    EXPECT_FALSE(settings.setNameBytes("x"));
    EXPECT_FALSE(settings.setTimerLoop(true));
    EXPECT_EQ(settings.nameBytes(), QByteArray());
    EXPECT_FALSE(settings.timerLoop());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

TEST(SettingsFolderOpen, OnlyAFolderOpensAndARelativeOneShowsWhereItIs) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(WriteBytes(folder.filePath("file"), "x"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    EXPECT_EQ(SettingsFolder::Open(folder.filePath("file")), nullptr);
    EXPECT_EQ(SettingsFolder::Open(folder.filePath("absent")), nullptr);
    EXPECT_EQ(SettingsFolder::Open(QString()), nullptr);

    CurrentFolder current;
    ASSERT_TRUE(current.Enter(folder.path()));
    const auto sub = SettingsFolder::Open("sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(QFileInfo(sub->path()).isAbsolute());
    EXPECT_EQ(QFileInfo(sub->path()).canonicalFilePath(),
              QFileInfo(folder.filePath("sub")).canonicalFilePath());
    // Still that folder once the current directory has moved on.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(current.Enter(elsewhere.path()));
    Settings settings(sub);
    EXPECT_TRUE(settings.setNameBytes("Sub"));
    EXPECT_EQ(ReadBytes(folder.filePath("sub/TALVENIK.INI")), "[TALVENIK]\r\nNAME=Sub\r\n");
}

} // namespace
