// SPDX-License-Identifier: MIT
// The program itself on a virtual X server, started where the settings file
// is hard to keep: in folders whose names are no UTF-8, behind a symbolic
// link that leads nowhere, and as a file far too large to be one, under a
// memory limit. Its windows are closed as a window manager closes them.

#include "tests/support/virtual_x.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef TALVENIK_PROGRAM
#error "TALVENIK_PROGRAM must name the program"
#endif

namespace {

// Enough for the program several times over, far too little for a gigabyte.
constexpr int kAddressSpaceKiB = 1024 * 1024;

// Runs the program in `folder` (the folder's own bytes) on a virtual X server
// and closes `windows` windows titled TALVENIK, one after the other. With
// limitKiB, the program runs with that much address space at most.
VirtualXRun RunProgramIn(const std::string& folder, int windows, long limitKiB = 0) {
    VirtualXOptions options;
    options.folder = folder;
    options.windows = windows;
    options.addressSpaceKiB = limitKiB;
    return RunAndCloseOnVirtualX({TALVENIK_PROGRAM}, options);
}

// The entries of a folder as the system names them, bytes and all.
std::vector<std::string> RawEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file's first `limit` bytes (all of a small one).
std::string ReadRaw(const std::string& path, std::size_t limit = 65536) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n = 0;
        while (bytes.size() < limit && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes.substr(0, limit);
}

bool WriteRaw(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

class SettingsProcess : public testing::Test {
protected:
    void SetUp() override {
        if (!VirtualXAvailable())
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(m_base.isValid());
        m_root = QFile::encodeName(m_base.path()).toStdString();
    }

    // Folders named with bytes that the toolkit cannot name go before the
    // temporary folder does.
    void TearDown() override {
        for (const std::string& folder : m_made) {
            for (const std::string& name : RawEntries(folder))
                ::unlink((folder + "/" + name).c_str());
            ::rmdir(folder.c_str());
        }
    }

    std::string MakeFolder(const std::string& name) {
        const std::string folder = m_root + "/" + name;
        EXPECT_EQ(::mkdir(folder.c_str(), 0755), 0) << std::strerror(errno);
        m_made.push_back(folder);
        return folder;
    }

    QTemporaryDir m_base;
    std::string m_root;
    std::vector<std::string> m_made;
};

// The name is restored from, and saved into, TALVENIK.INI of exactly the
// folder the program started in, whatever bytes its name holds; no folder
// of a similar name appears beside it.
TEST_F(SettingsProcess, AFolderWhoseNameIsNoUtf8KeepsItsSettings) {
    const struct {
        const char* label;
        std::string name;
    } cases[] = {
        {"bytes that are no UTF-8", "n\xff\xfe"},
        {"a code page 932 name", "\x90\xdd\x92\xe8"}, // 設定
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string folder = MakeFolder(c.name);
        // Fifteen bytes: the window cuts them to twelve, and saves the cut.
        ASSERT_TRUE(WriteRaw(folder + "/TALVENIK.INI",
                             "[TALVENIK]\r\nNAME=ABCDEFGHIJKLMNO\r\nTIMERLOOP=1\r\n"));
        const VirtualXRun run = RunProgramIn(folder, 1);
        ASSERT_TRUE(run.finished) << "the program did not end after its close";
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(ReadRaw(folder + "/TALVENIK.INI"),
                  "[TALVENIK]\r\nNAME=ABCDEFGHIJKL\r\nTIMERLOOP=1\r\n");
        EXPECT_EQ(RawEntries(folder), std::vector<std::string>{"TALVENIK.INI"});
    }
    std::vector<std::string> names;
    for (const auto& c : cases)
        names.push_back(c.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(RawEntries(m_root), names);
}

// A link that leads nowhere: the program makes the file it names and saves
// the name there; the link stays.
TEST_F(SettingsProcess, ALinkThatLeadsNowhereGetsTheSettings) {
    const std::string folder = MakeFolder("start");
    ASSERT_EQ(::symlink("real.ini", (folder + "/TALVENIK.INI").c_str()), 0);
    const VirtualXRun run = RunProgramIn(folder, 1);
    ASSERT_TRUE(run.finished) << "the program did not end after its close";
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadRaw(folder + "/real.ini"), "[TALVENIK]\r\nNAME=\r\n");
    char target[64] = {};
    EXPECT_EQ(::readlink((folder + "/TALVENIK.INI").c_str(), target, sizeof target - 1), 8);
    EXPECT_STREQ(target, "real.ini");
    EXPECT_EQ(RawEntries(folder), (std::vector<std::string>{"TALVENIK.INI", "real.ini"}));
}

// A gigabyte of settings file (sparse) is no settings file: the program says
// so in a box before its window, starts with an empty name, and ends
// normally under a memory limit far below the file's size, leaving the file
// as it was.
TEST_F(SettingsProcess, ATooLargeFileIsToldOfAndLeftAlone) {
    const std::string folder = MakeFolder("start");
    const std::string path = folder + "/TALVENIK.INI";
    const std::string start = "[TALVENIK]\r\nNAME=Alice\r\n";
    ASSERT_TRUE(WriteRaw(path, start));
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 30), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    // The sanitizers' shadow memory would not fit under any such limit.
#if defined(__SANITIZE_ADDRESS__)
    const int limit = 0;
#else
    const int limit = kAddressSpaceKiB;
#endif
    // Two windows to close: the box, then the main window.
    const VirtualXRun run = RunProgramIn(folder, 2, limit);
    ASSERT_TRUE(run.finished) << "the program did not end after its close";
    EXPECT_EQ(run.exitCode, 0) << run.output;
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, off_t{1} << 30);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(ReadRaw(path, start.size()), start);
    EXPECT_EQ(RawEntries(folder), std::vector<std::string>{"TALVENIK.INI"});
}

} // namespace
