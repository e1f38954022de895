// SPDX-License-Identifier: MIT
// The settings file on a file system that really runs out: a 64 KiB tmpfs
// that is full, nearly full, out of inodes or read-only. Each case runs in a
// child process with a mount namespace of its own (through a user namespace
// when the tests do not run as root), so nothing is mounted where anyone else
// sees it; where the system allows neither, the cases are skipped.
//
// Every failed write must leave the old file byte for byte, leave no
// temporary file behind, say that it failed, and leave the program able to
// go on: a later write succeeds once there is room again.

#include "program/section_id_app.h"
#include "settings/profile_file.h"
#include "settings/settings.h"
#include "tests/support/forked_child.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kNoPrivateMount = 77;

// What a case found wrong; the child sends it to the parent on a pipe.
class Findings {
public:
    void Expect(bool ok, const std::string& what) {
        if (!ok)
            m_lines.push_back(what);
    }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

bool WriteFileAt(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::string ReadFileAt(const std::string& path) {
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return "<unreadable>";
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// Writes zeros until the file system refuses; true when it did refuse.
bool FillUp(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return errno == ENOSPC;
    const std::string block(512, '\0');
    for (;;) {
        if (::write(fd, block.data(), block.size()) < 0) {
            const int error = errno;
            ::close(fd);
            return error == ENOSPC;
        }
    }
}

// Takes every free inode with empty files; true when the system ran out.
bool TakeAllInodes(const std::string& folder) {
    for (int i = 0; i < 100000; ++i) {
        const std::string name = folder + "/inode" + std::to_string(i);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return errno == ENOSPC;
        ::close(fd);
    }
    return false;
}

QStringList Entries(const std::string& folder) {
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool WriteIdMap(const char* file, const std::string& map) {
    const int fd = ::open(file, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, map.data(), map.size()) == static_cast<ssize_t>(map.size());
    ::close(fd);
    return ok;
}

// A mount namespace of this process's own, where mounts stay private.
bool EnterPrivateMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        if (!WriteIdMap("/proc/self/setgroups", "deny") ||
            !WriteIdMap("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteIdMap("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs body(folder) in a child with a small tmpfs mounted on folder.
// Returns the findings, or nothing when no private mount is possible here.
std::optional<std::vector<std::string>>
InSmallFileSystem(const std::string& options,
                  const std::function<void(const std::string&, Findings&)>& body) {
    char pattern[] = "/tmp/talvenik-full-disk.XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (!folder)
        return std::vector<std::string>{"no temporary folder"};
    const std::string mountPoint = folder;
    const ChildReport child = RunInChild([&]() -> std::string {
        if (!EnterPrivateMountNamespace() || ::mount("talvenik-test", mountPoint.c_str(), "tmpfs",
                                                     MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            ::_exit(kNoPrivateMount);
        Findings findings;
        body(mountPoint, findings);
        std::string report;
        for (const std::string& line : findings.lines())
            report += line + "\n";
        return report;
    });
    const int status = child.status;
    const std::string& report = child.text;
    ::rmdir(mountPoint.c_str());

    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoPrivateMount)
        return std::nullopt;
    std::vector<std::string> lines;
    if (!WIFEXITED(status))
        lines.push_back("the child did not end normally (status " + std::to_string(status) + ")");
    std::size_t start = 0;
    while (start < report.size()) {
        const std::size_t end = report.find('\n', start);
        lines.push_back(report.substr(start, end - start));
        start = end + 1;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && lines.empty())
        lines.push_back("the child failed without a word");
    return lines;
}

#define RUN_IN_SMALL_FILE_SYSTEM(options, body)                                                    \
    do {                                                                                           \
        const auto findings = InSmallFileSystem(options, body);                                    \
        if (!findings)                                                                             \
            GTEST_SKIP() << "this system allows no private mount of a small file system";          \
        for (const std::string& line : *findings)                                                  \
            ADD_FAILURE() << line;                                                                 \
    } while (false)

const std::string kOld = "[TALVENIK]\r\nNAME=old\r\nTIMERLOOP=1\r\n";

// The old file with a long comment, so that its replacement needs room.
std::string OldFileOf(std::size_t bytes) {
    return kOld + ";" + std::string(bytes, 'c') + "\r\n";
}

void ExpectOldFileAlone(const std::string& folder, const std::string& path, const std::string& old,
                        const QStringList& allowed, Findings& f) {
    f.Expect(ReadFileAt(path) == old, "the old file is not whole");
    for (const QString& entry : Entries(folder))
        f.Expect(entry == "TALVENIK.INI" || allowed.contains(entry),
                 "left behind: " + entry.toStdString());
}

TEST(SettingsOnAFullDisk, FailedWriteKeepsTheOldFileAndALaterOneSucceeds) {
    RUN_IN_SMALL_FILE_SYSTEM("size=64k", [](const std::string& folder, Findings& f) {
        const std::string path = folder + "/TALVENIK.INI";
        const std::string old = OldFileOf(8000);
        f.Expect(WriteFileAt(path, old), "cannot set up the old file");
        f.Expect(FillUp(folder + "/filler"), "the file system never filled up");

        const talvenik::ProfileFile file(QString::fromStdString(path));
        f.Expect(!file.writeString("TALVENIK", "NAME", "new"), "a write to a full disk succeeded");
        f.Expect(!file.writeInt("TALVENIK", "TIMERLOOP", 0), "a write to a full disk succeeded");
        ExpectOldFileAlone(folder, path, old, {"filler"}, f);
        f.Expect(file.getString("TALVENIK", "NAME") == "old", "the old value does not read");

        // Room again: the program goes on as if nothing had happened.
        f.Expect(::unlink((folder + "/filler").c_str()) == 0, "cannot make room");
        f.Expect(file.writeString("TALVENIK", "NAME", "new"),
                 "the write after the full disk failed");
        f.Expect(file.getString("TALVENIK", "NAME") == "new", "the new value does not read");
        f.Expect(file.getInt("TALVENIK", "TIMERLOOP", 7) == 1, "another key changed");
    });
}

// The new file starts to fit and then does not: the write fails halfway.
TEST(SettingsOnAFullDisk, WriteThatRunsOutHalfwayKeepsTheOldFile) {
    RUN_IN_SMALL_FILE_SYSTEM("size=64k", [](const std::string& folder, Findings& f) {
        const std::string path = folder + "/TALVENIK.INI";
        const std::string old = OldFileOf(36000);
        f.Expect(WriteFileAt(path, old), "cannot set up the old file");
        // What is left is far less than a second copy of the file.
        f.Expect(FillUp(folder + "/filler"), "the file system never filled up");
        f.Expect(::truncate((folder + "/filler").c_str(), 0) == 0, "cannot make some room");
        struct stat st {};
        f.Expect(::stat((folder + "/filler").c_str(), &st) == 0 && st.st_size == 0,
                 "the filler did not shrink");

        const talvenik::ProfileFile file(QString::fromStdString(path));
        f.Expect(!file.writeString("TALVENIK", "NAME", "a longer new name"),
                 "a write that cannot fit succeeded");
        ExpectOldFileAlone(folder, path, old, {"filler"}, f);
    });
}

// A file with a second name is rewritten where it lies. On a full disk that
// still works while the file needs no more blocks than it has; one that
// needs more is refused before a byte changes, and both names keep the old
// file whole.
TEST(SettingsOnAFullDisk, HardLinkedFileIsRewrittenInTheRoomItHas) {
    RUN_IN_SMALL_FILE_SYSTEM("size=64k", [](const std::string& folder, Findings& f) {
        const std::string path = folder + "/TALVENIK.INI";
        const std::string other = folder + "/other";
        const std::string old = OldFileOf(8000);
        f.Expect(WriteFileAt(path, old), "cannot set up the old file");
        f.Expect(::link(path.c_str(), other.c_str()) == 0, "cannot make the second name");
        f.Expect(FillUp(folder + "/filler"), "the file system never filled up");

        const talvenik::ProfileFile file(QString::fromStdString(path));
        f.Expect(!file.writeString("TALVENIK", "NAME", QByteArray(500, 'n')),
                 "a write that needs more room than there is succeeded");
        f.Expect(ReadFileAt(other) == old, "the second name lost the old file");
        ExpectOldFileAlone(folder, path, old, {"filler", "other"}, f);

        f.Expect(file.writeString("TALVENIK", "NAME", "new"),
                 "a write into the file's own room failed");
        const std::string updated =
            "[TALVENIK]\r\nNAME=new\r\nTIMERLOOP=1\r\n;" + std::string(8000, 'c') + "\r\n";
        f.Expect(ReadFileAt(path) == updated, "the file is not the new one");
        f.Expect(ReadFileAt(other) == updated, "the second name is not the new file");
    });
}

TEST(SettingsOnAFullDisk, NoInodeForTheTemporaryFileKeepsTheOldFile) {
    RUN_IN_SMALL_FILE_SYSTEM("size=64k,nr_inodes=16", [](const std::string& folder, Findings& f) {
        const std::string path = folder + "/TALVENIK.INI";
        f.Expect(WriteFileAt(path, kOld), "cannot set up the old file");
        f.Expect(TakeAllInodes(folder), "the file system never ran out of inodes");

        const talvenik::ProfileFile file(QString::fromStdString(path));
        f.Expect(!file.writeString("TALVENIK", "NAME", "new"),
                 "a write without an inode succeeded");
        f.Expect(ReadFileAt(path) == kOld, "the old file is not whole");
        for (const QString& entry : Entries(folder))
            f.Expect(entry == "TALVENIK.INI" || entry.startsWith("inode"),
                     "left behind: " + entry.toStdString());
    });
}

// Read-only for everyone, root included.
TEST(SettingsOnAFullDisk, ReadOnlyFileSystemKeepsTheOldFile) {
    RUN_IN_SMALL_FILE_SYSTEM("size=64k", [](const std::string& folder, Findings& f) {
        const std::string path = folder + "/TALVENIK.INI";
        f.Expect(WriteFileAt(path, kOld), "cannot set up the old file");
        f.Expect(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0,
                 std::string("cannot make the file system read-only: ") + std::strerror(errno));

        const talvenik::ProfileFile file(QString::fromStdString(path));
        f.Expect(!file.writeString("TALVENIK", "NAME", "new"),
                 "a write to a read-only disk succeeded");
        f.Expect(file.getString("TALVENIK", "NAME") == "old", "the old value does not read");
        ExpectOldFileAlone(folder, path, kOld, {}, f);
    });
}

// The settings the windows are handed, and the application object's profile
// operations, on the path fixed at start-up.
TEST(SettingsOnAFullDisk, ApplicationProfileOperationsReportTheFailureAndGoOn) {
    RUN_IN_SMALL_FILE_SYSTEM("size=64k", [](const std::string& folder, Findings& f) {
        const std::string path = folder + "/TALVENIK.INI";
        const std::string old = OldFileOf(8000);
        f.Expect(WriteFileAt(path, old), "cannot set up the old file");
        f.Expect(::chdir(folder.c_str()) == 0, "cannot enter the folder");
        f.Expect(FillUp(folder + "/filler"), "the file system never filled up");

        CSectionIdApp app;
        f.Expect(app.FixProfilePath(), "no profile path");
        f.Expect(!app.WriteProfileString("TALVENIK", "NAME", "new"),
                 "WriteProfileString on a full disk succeeded");
        f.Expect(!app.WriteProfileInt("TALVENIK", "TIMERLOOP", 0),
                 "WriteProfileInt on a full disk succeeded");
        f.Expect(app.GetProfileString("TALVENIK", "NAME", "dflt") == "old",
                 "the old name does not read");
        f.Expect(app.GetProfileInt("TALVENIK", "TIMERLOOP", 0) == 1, "the old flag does not read");

        talvenik::Settings settings(talvenik::SettingsFolder::OpenCurrentDirectory());
        f.Expect(!settings.setNameBytes("new"), "setNameBytes on a full disk succeeded");
        f.Expect(!settings.setTimerLoop(false), "setTimerLoop on a full disk succeeded");
        f.Expect(settings.nameBytes() == "old", "the old name does not read from the settings");
        f.Expect(settings.timerLoop(), "the old flag does not read from the settings");
        ExpectOldFileAlone(folder, path, old, {"filler"}, f);
    });
}

} // namespace
