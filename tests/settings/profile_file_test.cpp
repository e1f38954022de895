// SPDX-License-Identifier: MIT
// The settings file on disk, driven as the program drives it: reads and writes
// of TALVENIK.INI in real folders, by real processes, some of them killed.

#include "settings/profile_file.h"
#include "settings/profile_text.h"
#include "settings/settings_location.h"
#include "tests/support/child_process.h"
#include "tests/support/current_folder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/forked_child.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef PROFILE_TOOL
#error "PROFILE_TOOL must name the helper program"
#endif

using namespace std::string_literals;

namespace {

// Tests the settings file through real reads and writes, mostly by starting a helper program and
// then inspecting what lies on disk. Three tables of rows describe starting states: kinds of
// entries and permissions, ownership and hard links, and symbolic links. Each table's test builds
// its folder, sets the modes last, runs the helper, opens the folder again and compares bytes,
// modes and leftover entries. Other tests call the library directly, for values, oversized files
// and the first start. One test kills a writer over and over to show that a replacement is whole
// or has not happened.
struct ToolResult {
    bool exitedNormally = false;
    int code = -1;
    std::string output;
};

// Runs the helper as an ordinary user, so that folder and file permissions
// bind it also when the tests run as root; or as the tests' own user.
ToolResult RunTool(const std::vector<std::string>& args, bool dropRoot = true) {
    std::vector<std::string> argv = {PROFILE_TOOL};
    if (dropRoot)
        argv.push_back("--drop-root");
    // The caller's arguments come last, so helper options passed in front of the command word stay
    // in front of it.
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess::Options options;
    options.captureStdout = true;
    ChildProcess child(argv, options);
    ToolResult result;
    // The default result stands for a helper that did not start. Its exitedNormally is false,
    // which the callers assert on.
    if (!child.started())
        return result;
    // Read before waiting: a child that fills its output pipe would block and could not exit while
    // nobody reads.
    result.output = child.readAll(60000);
    // The status is looked at only once the child has ended. Death by a signal leaves
    // exitedNormally false and the code at -1, so a crash cannot pass for a refused write, which
    // is 1.
    result.exitedNormally = child.waitForExit(60000) && WIFEXITED(child.status());
    result.code = result.exitedNormally ? WEXITSTATUS(child.status()) : -1;
    return result;
}

// ---------------------------------------------------------------------------
// One table of what a folder holds, what a read gives and what a write leaves.

enum class Entry { None, File, Directory, Fifo };

// One starting state with its expected outcome. The same folder serves a read and then a write, so
// readGives describes the state before the write and the last fields the state after it.
struct DiskRow {
    std::string what;
    // Left empty when the folder starts without the file.
    std::function<void(const QString& path)> setUp; // path of TALVENIK.INI
    mode_t folderMode = 0777;
    // Placed before the command word, for example to run the helper under a file size limit.
    std::vector<std::string> toolOptions;
    std::string readGives; // NAME read with default "dflt"
    std::string writeValue = "new";
    bool writeSucceeds = true;
    Entry entryAfter = Entry::File;
    // Empty where there are no bytes to compare: a directory, a FIFO or nothing at all.
    std::optional<std::string> bytesAfter; // the file after the write
};

// Returns a function that makes the file later, so bytes and mode are captured by value. The mode
// is set by chmod because the mode given when a file is created is cut by the umask.
std::function<void(const QString&)> FileWith(const std::string& bytes, mode_t mode = 0666) {
    return [bytes, mode](const QString& path) {
        ASSERT_TRUE(WriteBytes(path, QByteArray::fromStdString(bytes)));
        ::chmod(QFile::encodeName(path).constData(), mode);
    };
}

const std::string kOld = "[TALVENIK]\r\nNAME=old\r\n";
const std::string kNew = "[TALVENIK]\r\nNAME=new\r\n";
// 4025 bytes, well over the 1000-byte limit of the full disk row. It uses kOld, so it has to be
// defined after it.
const std::string kPadded = kOld + ";" + std::string(4000, 'p') + "\r\n";

// The text rows show how a write treats damaged contents. "NA" without an equals sign is no value:
// the read gives the default, and the new line goes in under the section header, in front of it.
// Where no section is found, the last line is ended first and a section appended. In the LF-only
// file the old line ends stay and none is added at the end. The permission rows show that a
// read-only file is refused even in a folder where it could be replaced. The s suffix keeps the
// bytes after an embedded NUL.
std::vector<DiskRow> DiskRows() {
    return {
        {"missing file", nullptr, 0777, {}, "dflt", "new", true, Entry::File, kNew},
        {"empty file", FileWith(""), 0777, {}, "dflt", "new", true, Entry::File, kNew},
        {"value present", FileWith(kOld), 0777, {}, "old", "new", true, Entry::File, kNew},
        {"half-written file",
         FileWith("[TALVENIK]\r\nNA"),
         0777,
         {},
         "dflt",
         "new",
         true,
         Entry::File,
         "[TALVENIK]\r\nNAME=new\r\nNA"},
        {"garbage, NUL bytes and a byte-order mark",
         FileWith("\xEF\xBB\xBF\x00\xFF\n=\n["s),
         0777,
         {},
         "dflt",
         "new",
         true,
         Entry::File,
         "\xEF\xBB\xBF\x00\xFF\n=\n[\r\n[TALVENIK]\r\nNAME=new\r\n"s},
        {"LF-only file without final line end",
         FileWith("[TALVENIK]\nA=1\nNAME=old"),
         0777,
         {},
         "old",
         "new",
         true,
         Entry::File,
         "[TALVENIK]\nA=1\nNAME=new"},
        {"value that cannot be stored",
         FileWith(kOld),
         0777,
         {},
         "old",
         "a\nb",
         false,
         Entry::File,
         kOld},
        {"directory named TALVENIK.INI",
         [](const QString& p) { QDir().mkdir(p); },
         0777,
         {},
         "dflt",
         "new",
         false,
         Entry::Directory,
         std::nullopt},
        {"FIFO named TALVENIK.INI",
         [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0666); },
         0777,
         {},
         "dflt",
         "new",
         false,
         Entry::Fifo,
         std::nullopt},
        {"unreadable file",
         FileWith(kOld, 0222),
         0777,
         {},
         "dflt",
         "new",
         false,
         Entry::File,
         kOld},
        {"read-only file", FileWith(kOld, 0444), 0777, {}, "old", "new", false, Entry::File, kOld},
        // The folder takes no new file, but the file may be written: in place.
        {"read-only folder", FileWith(kOld), 0555, {}, "old", "new", true, Entry::File, kNew},
        {"read-only folder without the file",
         nullptr,
         0555,
         {},
         "dflt",
         "new",
         false,
         Entry::None,
         std::nullopt},
        {"full disk",
         FileWith(kPadded),
         0777,
         {"--file-size-limit", "1000"},
         "old",
         "new",
         false,
         Entry::File,
         kPadded},
    };
}

Entry EntryAt(const QString& path) {
    // lstat looks at the entry itself, so a link is not followed. Whatever is neither a directory
    // nor a FIFO counts as File.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Entry::None;
    if (S_ISDIR(st.st_mode))
        return Entry::Directory;
    if (S_ISFIFO(st.st_mode))
        return Entry::Fifo;
    return Entry::File;
}

// GoogleTest finds this by argument type and prints the label in place of the raw bytes of the
// row. It must stay in the namespace of DiskRow.
void PrintTo(const DiskRow& row, std::ostream* os) {
    *os << row.what;
}

class SettingsFileOnDisk : public testing::TestWithParam<DiskRow> {};

// Runs setup, read, write and inspection on one folder. The read comes first because the write may
// change what it would see.
TEST_P(SettingsFileOnDisk, ReadsAndWritesAsExpected) {
    const DiskRow& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("TALVENIK.INI");
    const std::string p = path.toStdString();
    if (row.setUp)
        row.setUp(path);
    const QByteArray folder = QFile::encodeName(dir.path());
    // Comes after the setup, which a 0555 folder would refuse. It is needed for the open rows too:
    // a temporary folder is made for its owner alone, and the helper may run as another user.
    ASSERT_EQ(::chmod(folder.constData(), row.folderMode), 0);

    // Row options go in front of the command word, for the read and the write alike.
    auto withOptions = [&row](std::vector<std::string> args) {
        args.insert(args.begin(), row.toolOptions.begin(), row.toolOptions.end());
        return args;
    };
    const ToolResult read = RunTool(withOptions({"read", p, "TALVENIK", "NAME", "dflt"}));
    ASSERT_TRUE(read.exitedNormally);
    EXPECT_EQ(read.output, row.readGives);

    const ToolResult write = RunTool(withOptions({"write", p, "TALVENIK", "NAME", row.writeValue}));
    ASSERT_TRUE(write.exitedNormally) << "the writer crashed";
    // The helper's exit code carries the result: 0 for written, 1 for refused.
    EXPECT_EQ(write.code, row.writeSucceeds ? 0 : 1);

    ::chmod(folder.constData(), 0700);
    // The folder has its owner's rights back by now, so the entry can be examined and the
    // temporary folder removed at the end.
    EXPECT_EQ(EntryAt(path), row.entryAfter);
    // The mode is opened up before reading, as the 0222 file could not be read by its ordinary
    // owner either.
    if (row.bytesAfter) {
        ::chmod(QFile::encodeName(path).constData(), 0600);
        EXPECT_EQ(ReadBytes(path).toStdString(), *row.bytesAfter);
    }
    // Nothing else is left behind in the folder, whatever happened.
    const QStringList entries =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // One entry where the name exists, none in the row that creates nothing. A forgotten temporary
    // file would make it two.
    EXPECT_LE(entries.size(), 1) << entries.join(' ').toStdString();
}

// Test names may hold only letters, digits and underscores, so "missing file" becomes
// missing_file. Names must also be unique, so two labels may not differ in punctuation alone.
std::string DiskRowName(const testing::TestParamInfo<DiskRow>& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative char values.
    for (const char c : info.param.what)
        name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileOnDisk, testing::ValuesIn(DiskRows()), DiskRowName);

// ---------------------------------------------------------------------------

TEST(SettingsFileWrite, KeepsTheFilesPermissions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("TALVENIK.INI");
    // Three modes in turn, so that one which happens to match the umask default cannot hide a lost
    // mode.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}}) {
        ASSERT_TRUE(WriteBytes(path, QByteArray::fromStdString(kOld)));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(talvenik::ProfileFile(path).writeString("TALVENIK", "NAME", "x"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask keeps the permission, set-ID and sticky bits and drops the file type.
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(ReadBytes(path), "[TALVENIK]\r\nNAME=x\r\n");
    }
}

TEST(SettingsFileWrite, FollowsASymbolicLinkAndKeepsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("real.ini");
    const QString link = dir.filePath("TALVENIK.INI");
    ASSERT_TRUE(WriteBytes(target, QByteArray::fromStdString(kOld)));
    ASSERT_TRUE(QFile::link(target, link));
    const talvenik::ProfileFile file(link);
    EXPECT_EQ(file.getString("TALVENIK", "NAME"), "old");
    ASSERT_TRUE(file.writeString("TALVENIK", "NAME", "new"));
    // Renaming a new file onto the link's own name would have turned the link into a plain file
    // and left the target old.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(target).toStdString(), kNew);
}

TEST(SettingsFileWrite, IntsGoThroughTheSameFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const talvenik::ProfileFile file(dir.filePath("TALVENIK.INI"));
    // The file does not exist yet, so the default comes back.
    EXPECT_EQ(file.getInt("TALVENIK", "TIMERLOOP", 0), 0u);
    ASSERT_TRUE(file.writeString("TALVENIK", "NAME", "abc"));
    ASSERT_TRUE(file.writeInt("TALVENIK", "TIMERLOOP", 1));
    EXPECT_EQ(file.getInt("TALVENIK", "TIMERLOOP", 0), 1u);
    ASSERT_TRUE(file.writeInt("TALVENIK", "TIMERLOOP", -5));
    // getInt returns an unsigned value. Minus five comes back wrapped round, and the cast turns it
    // into -5 again.
    EXPECT_EQ(static_cast<int>(file.getInt("TALVENIK", "TIMERLOOP", 0)), -5);
    // The number is stored as signed decimal text. The second writeInt replaced the line of the
    // first, and NAME was left alone.
    EXPECT_EQ(ReadBytes(file.path()), "[TALVENIK]\r\nNAME=abc\r\nTIMERLOOP=-5\r\n");
}

// ---------------------------------------------------------------------------
// Owner, group, mode and hard links: a write leaves the file the same file,
// whoever writes it. Where a new file could not be the same (its owner or
// group cannot be given away, the file has a second name, the folder takes no
// new file), it is written in place; everywhere else it is replaced whole, as
// a crash must never leave it half written.

enum class Writer { Root, User };
// Writer means that the file belongs to whoever writes it. Other is the opposite party: nobody
// when root writes, root when the user writes.
enum class Owner { Writer, Other };

// One combination of writer, owner and modes. Owner, group and mode must come out unchanged in
// each row, whether or not the write succeeds.
struct OwnershipRow {
    std::string what;
    Writer writer;
    Owner owner;
    mode_t fileMode;
    mode_t folderMode = 0777;
    // Gives the file a second name, other.ini, which must show the same bytes afterwards.
    bool hardLink = false;
    bool writeSucceeds = true;
    // Looked at only for writes that succeed; a refused write must keep the inode anyway.
    bool inPlace = false; // the file keeps its inode
};

// Root passes the kernel's permission checks, so its two read-only rows hold only if the writer
// looks at the mode itself. The same goes for a user's read-only file in an open folder, where a
// rename would be allowed. With folder mode 01777 the sticky bit lets a user write to another
// owner's 0666 file but not rename over it, which leaves writing in place.
std::vector<OwnershipRow> OwnershipRows() {
    return {
        {"root keeps a user's owner, group and mode", Writer::Root, Owner::Other, 0640},
        {"root keeps the set-group-ID bit", Writer::Root, Owner::Other, 02664},
        {"root's own file is replaced whole", Writer::Root, Owner::Writer, 0600},
        {"root writes no read-only file", Writer::Root, Owner::Writer, 0444, 0777, false, false},
        {"root writes no user's read-only file", Writer::Root, Owner::Other, 0444, 0777, false,
         false},
        {"root keeps a hard link", Writer::Root, Owner::Other, 0644, 0777, true, true, true},
        {"a user's own file is replaced whole", Writer::User, Owner::Writer, 0640},
        {"a user writes no read-only file of its own", Writer::User, Owner::Writer, 0444, 0777,
         false, false},
        {"a user writes no file it may only read", Writer::User, Owner::Other, 0644, 0777, false,
         false},
        {"a user's shared file of another owner", Writer::User, Owner::Other, 0666, 0777, false,
         true, true},
        {"a shared file in a folder where only owners replace files", Writer::User, Owner::Other,
         0666, 01777, false, true, true},
        {"a user's file in a folder it cannot write", Writer::User, Owner::Writer, 0644, 0555,
         false, true, true},
        {"a read-only file in a folder it cannot write", Writer::User, Owner::Writer, 0444, 0555,
         false, false},
        {"a user keeps a hard link", Writer::User, Owner::Writer, 0644, 0777, true, true, true},
    };
}

void PrintTo(const OwnershipRow& row, std::ostream* os) {
    *os << row.what;
}

// Turns a label into a valid test name, for the suites on ownership and on links.
std::string RowName(const std::string& what) {
    std::string name;
    for (const char c : what)
        name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
    return name;
}

// Describes the entry itself, not what a link leads to. Where nothing is there the result stays
// all zero.
struct stat StatOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

class SettingsFileOwnership : public testing::TestWithParam<OwnershipRow> {};

TEST_P(SettingsFileOwnership, StaysTheSameFile) {
    const OwnershipRow& row = GetParam();
    // The tests' own user can play the writer only while nobody else owns
    // anything; the rest needs root to hand files out and to become nobody.
    const bool root = ::geteuid() == 0;
    // Without root the file cannot be given away and the helper cannot change user, so only rows
    // where the user writes its own file remain.
    if (!root && (row.writer == Writer::Root || row.owner == Owner::Other))
        GTEST_SKIP() << "needs root, to give files to another user and to switch users";
    // Without root the writer is the tests' own user. With root it is user 0 or, once the helper
    // has dropped its rights, nobody.
    const uid_t writerUid = !root ? ::geteuid() : row.writer == Writer::Root ? 0 : kNobodyUid;
    const gid_t writerGid = !root ? ::getegid() : row.writer == Writer::Root ? 0 : kNogroupGid;
    // For a user writer under root, Writer gives nobody and Other gives 0; for a root writer,
    // Writer gives 0 and Other gives nobody.
    const uid_t ownerUid = row.owner == Owner::Writer ? writerUid : writerUid == 0 ? kNobodyUid : 0;
    const gid_t ownerGid = row.owner == Owner::Writer ? writerGid
                           : writerGid == 0           ? kNogroupGid
                                                      : 0;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("TALVENIK.INI");
    const QString other = dir.filePath("other.ini");
    ASSERT_TRUE(WriteBytes(path, QByteArray::fromStdString(kOld)));
    const QByteArray p = QFile::encodeName(path);
    if (root) {
        ASSERT_EQ(::chown(p.constData(), ownerUid, ownerGid), 0);
    }
    // Set after chown, which can clear the set-group-ID bit that the 02664 row depends on.
    ASSERT_EQ(::chmod(p.constData(), row.fileMode), 0);
    // The second name is made while the folder still takes new entries.
    if (row.hardLink) {
        ASSERT_EQ(::link(p.constData(), QFile::encodeName(other).constData()), 0);
    }
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(folder.constData(), row.folderMode), 0);
    // Taken after all preparation, so any difference found later comes from the helper.
    const struct stat before = StatOf(path);

    // Rights are dropped only for a user writer; a root writer keeps the identity of the tests.
    const ToolResult write = RunTool({"write", path.toStdString(), "TALVENIK", "NAME", "new"},
                                     row.writer == Writer::User);
    ::chmod(folder.constData(), 0700);
    ASSERT_TRUE(write.exitedNormally) << "the writer crashed";
    EXPECT_EQ(write.code, row.writeSucceeds ? 0 : 1);

    const struct stat after = StatOf(path);
    EXPECT_TRUE(S_ISREG(after.st_mode));
    // Covers the set-group-ID bit too: 02664 must come back as 02664, not 0664.
    EXPECT_EQ(after.st_mode & 07777, row.fileMode);
    EXPECT_EQ(after.st_uid, ownerUid);
    EXPECT_EQ(after.st_gid, ownerGid);
    // The inode tells the two ways of writing apart. A replacement is a new file made while the
    // old one still exists, so it cannot have the same number.
    if (row.writeSucceeds) {
        // In place where it must be, and otherwise a new file renamed over
        // the old one, which a crash cannot leave half written.
        if (row.inPlace)
            EXPECT_EQ(after.st_ino, before.st_ino) << "not written in place";
        else
            EXPECT_NE(after.st_ino, before.st_ino) << "not replaced whole";
    } else {
        // A refused write must not touch the file at all. The modification time would give away a
        // rewrite with identical bytes.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    ::chmod(p.constData(), 0600);
    const std::string expected = row.writeSucceeds ? kNew : kOld;
    EXPECT_EQ(ReadBytes(path).toStdString(), expected);
    QStringList expectedEntries{"TALVENIK.INI"};
    if (row.hardLink) {
        // Replacing the file would have split the names: a link count of 1, and other.ini left
        // with the old bytes.
        EXPECT_EQ(after.st_nlink, 2u);
        EXPECT_EQ(StatOf(other).st_ino, after.st_ino);
        EXPECT_EQ(ReadBytes(other).toStdString(), expected);
        // entryList sorts by name without regard to case, so other.ini comes before TALVENIK.INI.
        expectedEntries.prepend("other.ini");
    }
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              expectedEntries);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileOwnership, testing::ValuesIn(OwnershipRows()),
                         [](const testing::TestParamInfo<OwnershipRow>& info) {
                             return RowName(info.param.what);
                         });

// A write in place that fails halfway (here at a file size limit, past the
// room the disk had reserved) puts the old bytes back: the file, by every
// one of its names, is the old one byte for byte.
TEST(SettingsFileInPlace, AWriteThatFailsHalfwayPutsTheOldBytesBack) {
    // Two ways to force a write in place: a second name, and a folder that takes no new file.
    const struct {
        const char* label;
        bool hardLink;
        mode_t folderMode;
    } cases[] = {
        {"hard link", true, 0777},
        {"folder it cannot write", false, 0555},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("TALVENIK.INI");
        // 625 bytes, within the 1000-byte limit. The long value below would make it 2122, so the
        // write has to fail on the way.
        const std::string old = kOld + ";" + std::string(600, 'o') + "\r\n";
        ASSERT_TRUE(WriteBytes(path, QByteArray::fromStdString(old)));
        const QByteArray p = QFile::encodeName(path);
        ASSERT_EQ(::chmod(p.constData(), 0666), 0);
        if (c.hardLink) {
            ASSERT_EQ(::link(p.constData(), QFile::encodeName(dir.filePath("other")).constData()),
                      0);
        }
        const QByteArray folder = QFile::encodeName(dir.path());
        ASSERT_EQ(::chmod(folder.constData(), c.folderMode), 0);
        // Both the failed and the later write must leave this number unchanged, since only a write
        // in place keeps it.
        const ino_t inode = StatOf(path).st_ino;

        const ToolResult write = RunTool({"--file-size-limit", "1000", "write", path.toStdString(),
                                          "TALVENIK", "NAME", std::string(1500, 'n')});
        ::chmod(folder.constData(), 0700);
        // Growing a file past the limit raises SIGXFSZ, which ends a process by default. A normal
        // exit shows that the helper got as far as reporting the failure.
        ASSERT_TRUE(write.exitedNormally) << "the writer crashed";
        EXPECT_EQ(write.code, 1);
        EXPECT_EQ(StatOf(path).st_ino, inode);
        EXPECT_EQ(ReadBytes(path).toStdString(), old);
        if (c.hardLink) {
            EXPECT_EQ(ReadBytes(dir.filePath("other")).toStdString(), old);
        }

        // Within the limit, the same write goes through.
        ::chmod(folder.constData(), c.folderMode);
        // Starts from the restored file: replacing "old" by "n" gives 623 bytes, which fit.
        const ToolResult small = RunTool(
            {"--file-size-limit", "1000", "write", path.toStdString(), "TALVENIK", "NAME", "n"});
        ::chmod(folder.constData(), 0700);
        EXPECT_EQ(small.code, 0);
        EXPECT_EQ(ReadBytes(path).toStdString(),
                  "[TALVENIK]\r\nNAME=n\r\n;" + std::string(600, 'o') + "\r\n");
        EXPECT_EQ(StatOf(path).st_ino, inode);
    }
}

// ---------------------------------------------------------------------------
// Symbolic links: read and written where they lead, and they stay links. A
// link that leads nowhere is written by creating the file it names.

struct LinkRow {
    // Describes a set of links and where a write through TALVENIK.INI should end up. An empty file
    // field means that no bytes are expected anywhere.
    std::string what;
    std::vector<std::pair<std::string, std::string>> links; // name, target ("@" is the folder)
    std::vector<std::pair<std::string, mode_t>> folders;    // made first, with their modes
    std::string file;                                       // where the bytes lie, if anywhere
    bool fileExists = false;                                // holding kOld at the start
    bool writeSucceeds = true;
};

// A relative target counts from the folder of the link that holds it. In the dangling chain
// TALVENIK.INI leads to a, a to sub/b, and its ../c leads from sub back to the top folder, so the
// new file is c. A missing folder is not created on the way, and a loop leads to no file, so both
// writes fail.
std::vector<LinkRow> LinkRows() {
    return {
        {"dangling link", {{"TALVENIK.INI", "real.ini"}}, {}, "real.ini"},
        {"dangling link into a folder",
         {{"TALVENIK.INI", "sub/real.ini"}},
         {{"sub", 0777}},
         "sub/real.ini"},
        {"dangling chain",
         {{"TALVENIK.INI", "a"}, {"a", "sub/b"}, {"sub/b", "../c"}},
         {{"sub", 0777}},
         "c"},
        {"dangling absolute link",
         {{"TALVENIK.INI", "@/sub/real.ini"}},
         {{"sub", 0777}},
         "sub/real.ini"},
        {"link to a file",
         {{"TALVENIK.INI", "sub/real.ini"}},
         {{"sub", 0777}},
         "sub/real.ini",
         true},
        {"link to a file in a folder it cannot write",
         {{"TALVENIK.INI", "sub/real.ini"}},
         {{"sub", 0555}},
         "sub/real.ini",
         true},
        {"dangling link into a folder it cannot write",
         {{"TALVENIK.INI", "sub/real.ini"}},
         {{"sub", 0555}},
         "",
         false,
         false},
        {"dangling link into a missing folder",
         {{"TALVENIK.INI", "gone/real.ini"}},
         {},
         "",
         false,
         false},
        {"link loop", {{"TALVENIK.INI", "a"}, {"a", "TALVENIK.INI"}}, {}, "", false, false},
    };
}

void PrintTo(const LinkRow& row, std::ostream* os) {
    *os << row.what;
}

class SettingsFileLinks : public testing::TestWithParam<LinkRow> {};

TEST_P(SettingsFileLinks, WriteWhereTheyLeadAndStayLinks) {
    const LinkRow& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Full path below the temporary folder, in the file system's encoding, for the system calls
    // and the helper's arguments.
    const auto at = [&dir](const std::string& name) {
        return QFile::encodeName(dir.filePath(QString::fromStdString(name))).toStdString();
    };
    // The temporary folder's name is known only at run time, so the table writes "@" for it.
    const auto targetOf = [&dir](std::string target) {
        if (target.starts_with('@'))
            target.replace(0, 1, QFile::encodeName(dir.path()).toStdString());
        return target;
    };
    // Folders are made writable at first and get their real modes once the file and the links are
    // in place. A 0555 folder would refuse those.
    for (const auto& [folder, mode] : row.folders)
        ASSERT_EQ(::mkdir(at(folder).c_str(), 0777), 0);
    if (row.fileExists) {
        ASSERT_TRUE(WriteBytes(dir.filePath(QString::fromStdString(row.file)),
                               QByteArray::fromStdString(kOld)));
        ::chmod(at(row.file).c_str(), 0666);
    }
    // symlink stores the target as plain text, so dangling links and loops can be made like any
    // other.
    for (const auto& [name, target] : row.links)
        ASSERT_EQ(::symlink(targetOf(target).c_str(), at(name).c_str()), 0);
    for (const auto& [folder, mode] : row.folders)
        ASSERT_EQ(::chmod(at(folder).c_str(), mode), 0);
    // The helper runs as another user when the tests run as root, and must be able to enter the
    // folder and create files in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const std::string path = at("TALVENIK.INI");

    const ToolResult read = RunTool({"read", path, "TALVENIK", "NAME", "dflt"});
    ASSERT_TRUE(read.exitedNormally);
    EXPECT_EQ(read.output, row.fileExists ? "old" : "dflt");
    const ToolResult write = RunTool({"write", path, "TALVENIK", "NAME", "new"});
    ASSERT_TRUE(write.exitedNormally) << "the writer crashed";
    EXPECT_EQ(write.code, row.writeSucceeds ? 0 : 1);
    // Read back through the link, so the new bytes must be where a reader following it would look.
    if (row.writeSucceeds) {
        EXPECT_EQ(RunTool({"read", path, "TALVENIK", "NAME", "dflt"}).output, "new");
    }
    for (const auto& [folder, mode] : row.folders)
        ::chmod(at(folder).c_str(), 0700);

    for (const auto& [name, target] : row.links) {
        char raw[4096] = {};
        // readlink adds no terminating NUL, so the length comes from its return value. A negative
        // result means that the name is gone or is no longer a link.
        const ssize_t n = ::readlink(at(name).c_str(), raw, sizeof raw - 1);
        // The stored target text is compared, not the place it resolves to, so a link rewritten to
        // another spelling of the same place fails too.
        EXPECT_EQ(n >= 0 ? std::string(raw, static_cast<std::size_t>(n)) : std::string("(none)"),
                  targetOf(target))
            << name << " is no longer the same link";
    }
    if (!row.file.empty()) {
        EXPECT_EQ(ReadBytes(dir.filePath(QString::fromStdString(row.file))).toStdString(),
                  row.writeSucceeds ? kNew : kOld);
    }
    // Nothing but the links, the folders and the file itself.
    std::set<std::string> expected;
    for (const auto& [name, target] : row.links)
        expected.insert(name);
    for (const auto& [folder, mode] : row.folders)
        expected.insert(folder);
    // The file belongs in the list if it was there at the start or the write created it.
    if (!row.file.empty() && (row.fileExists || row.writeSucceeds))
        expected.insert(row.file);
    std::set<std::string> found;
    // Looks into subfolders as well, so a temporary file left beside the real target is found too.
    QDirIterator it(dir.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.insert(QDir(dir.path()).relativeFilePath(it.next()).toStdString());
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileLinks, testing::ValuesIn(LinkRows()),
                         [](const testing::TestParamInfo<LinkRow>& info) {
                             return RowName(info.param.what);
                         });

// ---------------------------------------------------------------------------
// A file past 16 MiB is no settings file: nothing is read from it and
// nothing written over it, and neither needs the memory it would take.

QString TooLargeFile(const QTemporaryDir& dir, qint64 size) {
    // The file starts with a valid kOld and is then extended with zeros, so a reader that took
    // just the beginning would find "old". Extending by resize needs hardly any disk space where
    // the file system stores holes. An empty path reports failure.
    const QString path = dir.filePath("TALVENIK.INI");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(kOld)) < 0 ||
        !file.resize(size))
        return {};
    return path;
}

TEST(SettingsFileTooLarge, IsNeitherReadNorWritten) {
    // The first size is one byte over the limit, 16777217, and the second is 1 GiB, far beyond it.
    for (const qint64 size : {(qint64{16} << 20) + 1, qint64{1} << 30}) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = TooLargeFile(dir, size);
        ASSERT_FALSE(path.isEmpty());
        const struct stat before = StatOf(path);
        // The first pass uses the file's own name and the second a link to it, so the size has to
        // be checked where the link leads.
        for (const QString& name : {path, dir.filePath("link")}) {
            // The link is made only on the second pass, as the first condition already holds for
            // the path itself.
            ASSERT_TRUE(name == path || QFile::link(path, name));
            const talvenik::ProfileFile file(name);
            EXPECT_EQ(file.getString("TALVENIK", "NAME", "dflt"), "dflt");
            EXPECT_EQ(file.getInt("TALVENIK", "TIMERLOOP", 7), 7u);
            EXPECT_FALSE(file.writeString("TALVENIK", "NAME", "new"));
            EXPECT_FALSE(file.writeInt("TALVENIK", "TIMERLOOP", 1));
        }
        const struct stat after = StatOf(path);
        EXPECT_EQ(after.st_size, size);
        // Same inode and times mean that the file was neither replaced nor rewritten with equal
        // contents.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(static_cast<qint64>(kOld.size())).toStdString(), kOld);
    }
}

// The address space this process has mapped, in bytes.
std::uint64_t AddressSpaceInUse() {
    // The first number in statm is the whole mapped size in pages, which is why it is multiplied
    // by the page size.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Under a memory limit far below the file's size, as the program's close
// meets it: reading and writing it ends normally.
TEST(SettingsFileTooLarge, TakesNoMemoryOfItsSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = TooLargeFile(dir, qint64{1} << 30);
    ASSERT_FALSE(path.isEmpty());
    // The limit is set in a child process, so the rest of the tests keep their memory. The child
    // returns an empty string for success and otherwise the reason it failed.
    const ChildReport child = RunInChild([&path]() -> std::string {
        rlimit limit{};
        // Counts from what is mapped already and adds 256 MiB: enough for ordinary work, but a
        // quarter of what the 1 GiB file would take.
        limit.rlim_cur = limit.rlim_max = AddressSpaceInUse() + (std::uint64_t{256} << 20);
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return "cannot limit the memory";
        // The limit does bind: the file's size cannot be had.
        void* block = ::mmap(nullptr, std::size_t{1} << 30, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // Had this mapping succeeded, a reader that loads the whole file would pass as well and
        // the test would show nothing.
        if (block != MAP_FAILED)
            return "the memory limit does not bind";
        // Whatever goes wrong stays in the child, which ends here.
        try {
            // An allocation of the file's size would throw std::bad_alloc here, which the handler
            // below turns into a message.
            const talvenik::ProfileFile file(path);
            if (file.getString("TALVENIK", "NAME", "dflt") != "dflt")
                return "a value was read";
            if (file.writeString("TALVENIK", "NAME", "new"))
                return "the file was written";
        } catch (const std::exception& e) {
            return std::string("the reader threw ") + e.what();
        }
        return {};
    });
    // Catches an end by a signal, which leaves no text to explain it.
    EXPECT_TRUE(WIFEXITED(child.status)) << "the reader ended with status " << child.status;
    EXPECT_EQ(child.text, "");
    EXPECT_EQ(StatOf(path).st_size, qint64{1} << 30);
}

// Which file a path names now (nothing there: zeros): every write of the
// settings file renames a new file over the old one.
std::pair<ino_t, std::int64_t> FileIdentity(const QString& path) {
    // The inode alone is not enough: once the old file is gone its number can be given to the next
    // new one. The change time in nanoseconds is therefore part of the identity.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    // Seconds are widened to 64 bits before the multiplication, so the nanosecond total does not
    // overflow.
    return {st.st_ino, std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec};
}

// Waits until the file has been replaced `count` times, or a generous time
// has passed; returns how often it saw it replaced.
int WaitForReplacements(const QString& path, int count) {
    // The starting point is whatever the path names at the time of the call; a replacement that
    // came earlier is not counted.
    auto last = FileIdentity(path);
    int seen = 0;
    // A steady clock, so that setting the system time can neither shorten nor stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (seen < count && std::chrono::steady_clock::now() < deadline) {
        const auto now = FileIdentity(path);
        // Two replacements between two looks count as one, so the result is a lower bound on what
        // the writer did.
        if (now != last) {
            ++seen;
            last = now;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    return seen;
}

// A writer killed at random moments, a few hundred times: the file is always
// exactly the old or the new version, never a mix, never empty. Each kill
// lands while the writer is at work, however slowly the machine starts it:
// after it has replaced the file once or twice, and a random moment more.
TEST(SettingsFileCrashSafety, KilledWriterLeavesOldOrNewFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("TALVENIK.INI");
    // The values differ in length by 2999 bytes, so the two versions differ in size as well, and a
    // leftover tail of the longer one would show.
    const std::string valueA(3000, 'a');
    const std::string valueB = "b";
    // Long lines around the key make each write take long enough to be hit.
    const std::string base = "; keep me\r\n[OTHER]\r\nX=1\r\n;" + std::string(200000, 'c') +
                             "\r\n[TALVENIK]\r\nNAME=" + valueA + "\r\nTIMERLOOP=1\r\n;" +
                             std::string(200000, 'd') + "\r\n";
    // The second version is computed on the text in memory. The file can then be compared byte by
    // byte, surrounding lines and comments included.
    const std::optional<std::string> versionB =
        talvenik::WriteProfileValue(base, "TALVENIK", "NAME", valueB);
    ASSERT_TRUE(versionB.has_value());
    ASSERT_TRUE(WriteBytes(path, QByteArray::fromStdString(base)));

    // A fixed seed gives the same series of delays on each run, though where the kills land still
    // depends on the machine.
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    int sawA = 0;
    int sawB = 0;
    const int rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        // The file is not reset between rounds. Each writer starts from what the last kill left,
        // which the previous round has checked to be one of the two versions.
        ChildProcess writer(
            {PROFILE_TOOL, "flip", path.toStdString(), "TALVENIK", "NAME", valueB, valueA}, {});
        ASSERT_TRUE(writer.started());
        // Rounds wait for one and two replacements in turn, so the kills do not all fall at the
        // same stage of the writer's work.
        const int replacements = 1 + round % 2;
        ASSERT_EQ(WaitForReplacements(path, replacements), replacements)
            << "round " << round << ": the writer did not write";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        writer.kill(SIGKILL);
        // The file is read only after the process is gone, when it can no longer change.
        ASSERT_TRUE(writer.waitForExit(10000));
        // A writer that had ended by itself would leave a finished file, and the round would say
        // nothing about being interrupted.
        ASSERT_TRUE(WIFSIGNALED(writer.status())) << "the writer ended before it was killed";

        const std::string now = ReadBytes(path).toStdString();
        // The whole contents must match one version exactly. Anything else ends the test at once,
        // with the round and the size in the message.
        if (now == base)
            ++sawA;
        else if (now == *versionB)
            ++sawB;
        else
            FAIL() << "round " << round << ": the file is neither version (" << now.size()
                   << " bytes)";
        // Reads the value back through the parser too, so the surviving file is shown to be usable
        // and not merely equal in bytes.
        const std::optional<std::string> name = talvenik::ReadProfileValue(now, "TALVENIK", "NAME");
        ASSERT_TRUE(name == valueA || name == valueB);
    }
    // Both versions turned up, so the kills did land while the writer worked.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    // A kill between the temporary file's naming and its rename leaves that
    // file behind (no system call replaces a file with an unnamed one); it
    // must be one of those, never anything else.
    const QStringList entries =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry != "TALVENIK.INI") {
            // "TALVENIK.INI." has 13 characters, so a length of 19 leaves exactly six for the
            // temporary file's suffix.
            EXPECT_TRUE(entry.startsWith("TALVENIK.INI.") && entry.size() == 19)
                << entry.toStdString();
        }
    }
}

// ---------------------------------------------------------------------------
// The bare-name operations of the first start and the path of the file.

class InTemporaryFolder : public testing::Test {
protected:
    // Makes the new folder current, because these tests use bare file names. If an assertion fails
    // here, GoogleTest does not run the test body.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_current.Enter(m_dir.path()));
    }

    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: whatever this object does at its end
    // happens while the folder still exists.
    CurrentFolder m_current;
};

TEST_F(InTemporaryFolder, CreateEmptySettingsFileCreatesOnlyWhenMissing) {
    EXPECT_FALSE(talvenik::FileExists("TALVENIK.INI"));
    // The result tells whether this call made the file. The second call below finds one, returns
    // false and must not empty it.
    EXPECT_TRUE(talvenik::CreateEmptySettingsFile());
    EXPECT_TRUE(talvenik::FileExists("TALVENIK.INI"));
    EXPECT_TRUE(QFileInfo("TALVENIK.INI").isFile());
    EXPECT_EQ(QFileInfo("TALVENIK.INI").size(), 0);

    // A file that appeared meanwhile keeps its contents.
    ASSERT_TRUE(WriteBytes("TALVENIK.INI", QByteArray::fromStdString(kOld)));
    EXPECT_FALSE(talvenik::CreateEmptySettingsFile());
    EXPECT_EQ(ReadBytes("TALVENIK.INI").toStdString(), kOld);
}

TEST_F(InTemporaryFolder, FileExistsForEveryKindOfEntry) {
    ASSERT_TRUE(QDir().mkdir("TALVENIK.INI"));
    EXPECT_TRUE(talvenik::FileExists("TALVENIK.INI"));
    // A directory occupies the name too, so nothing is created and the directory stays.
    EXPECT_FALSE(talvenik::CreateEmptySettingsFile());
    EXPECT_TRUE(QFileInfo("TALVENIK.INI").isDir());

    ASSERT_TRUE(QFile::link("nowhere", "dangling"));
    // A link counts as an entry even when its target is missing, so a check that followed links
    // would fail here.
    EXPECT_TRUE(talvenik::FileExists("dangling"));
    EXPECT_FALSE(talvenik::FileExists("absent"));
    EXPECT_FALSE(talvenik::FileExists(""));
}

TEST_F(InTemporaryFolder, ProfilePathIsAbsoluteCurrentFolder) {
    const QString cwd = talvenik::CurrentDirectory();
    // Both sides are resolved first, as the temporary folder may itself be reached through a link
    // and the two spellings could differ.
    EXPECT_EQ(QFileInfo(cwd).canonicalFilePath(), QFileInfo(m_dir.path()).canonicalFilePath());
    EXPECT_EQ(talvenik::ProfilePathIn(cwd), cwd + "/TALVENIK.INI");
    // The root already ends in a slash, so joining must not add a second one.
    EXPECT_EQ(talvenik::ProfilePathIn("/"), "/TALVENIK.INI");
}

TEST_F(InTemporaryFolder, LongFolderPathIsNotCut) {
    // Well past 260 bytes, in steps a file system takes.
    for (int i = 0; i < 8; ++i) {
        // Each part is 60 equal letters, from a to h, short enough for a single name.
        const QString part = QString(60, QChar('a' + i));
        ASSERT_TRUE(QDir().mkdir(part));
        // Goes down one level at a time, so no call here is handed the long path.
        ASSERT_TRUE(QDir::setCurrent(part));
    }
    const QString path = talvenik::ProfilePathIn(talvenik::CurrentDirectory());
    // The eight parts with their slashes make 488 characters and "/TALVENIK.INI" another 13, so
    // the sum passes 500 even before the temporary folder's own path.
    ASSERT_GT(path.size(), 500);
    const talvenik::ProfileFile file(path);
    ASSERT_TRUE(file.writeString("TALVENIK", "NAME", "deep"));
    // Read by its bare name, while the write used the long absolute path: both must reach the same
    // file.
    EXPECT_EQ(ReadBytes("TALVENIK.INI"), "[TALVENIK]\r\nNAME=deep\r\n");
    EXPECT_EQ(file.getString("TALVENIK", "NAME"), "deep");
}

TEST_F(InTemporaryFolder, DeletedCurrentFolderHasNoPath) {
    ASSERT_TRUE(QDir().mkdir("gone"));
    ASSERT_TRUE(QDir::setCurrent("gone"));
    // Removed by its absolute path while it is the current folder, which the system allows for an
    // empty one. The process is then left in a folder without a name.
    ASSERT_EQ(::rmdir(QFile::encodeName(m_dir.filePath("gone")).constData()), 0);
    EXPECT_TRUE(talvenik::CurrentDirectory().isEmpty());
}

} // namespace
