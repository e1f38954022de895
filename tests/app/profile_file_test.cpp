// SPDX-License-Identifier: MIT
// The settings file on disk, driven as the program drives it: reads and writes
// of TALVENIK.INI in real folders, by real processes, some of them killed.

#include "child_process.h"
#include "current_folder.h"
#include "file_bytes.h"
#include "profile_file.h"
#include "profile_text.h"
#include "settings_location.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

#ifndef PROFILE_TOOL
#error "PROFILE_TOOL must name the helper program"
#endif

using namespace std::string_literals;

namespace {

// Checks reads and writes of the settings file against real folders. Each row of DiskRows() sets
// up a folder, then RunTool runs the helper program for a read and again for a write, and the
// output, exit code and remaining bytes are compared with the row. Other tests call ProfileFile in
// this process for permissions, links and numbers. The crash test starts a writer that keeps
// replacing the file, watches the file's identity to see it at work, and kills it. The last group
// works on bare names, so its fixture enters a temporary folder first.
struct ToolResult {
    bool exitedNormally = false;
    // Stays -1 when the helper did not start, ran out of time or died by a signal, so it never
    // matches the 0 or 1 a test expects.
    int code = -1;
    std::string output;
};

// Runs the helper as an ordinary user, so that folder and file permissions
// bind it also when the tests run as root.
ToolResult RunTool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {PROFILE_TOOL, "--drop-root"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess::Options options;
    options.captureStdout = true;
    ChildProcess child(argv, options);
    ToolResult result;
    if (!child.started())
        return result;
    // The output is read before the wait: a helper that filled the pipe would otherwise block on
    // it while this side waits for its end.
    result.output = child.readAll(60000);
    result.exitedNormally = child.waitForExit(60000) && WIFEXITED(child.status());
    result.code = result.exitedNormally ? WEXITSTATUS(child.status()) : -1;
    return result;
}

// ---------------------------------------------------------------------------
// One table of what a folder holds, what a read gives and what a write leaves.

enum class Entry { None, File, Directory, Fifo };

// The rows of DiskRows() fill these fields by position, so a field added or moved here shifts the
// values of each row.
struct DiskRow {
    std::string what;
    // An empty function leaves the folder without the file.
    std::function<void(const QString& path)> setUp; // path of TALVENIK.INI
    // Set on the folder after setUp has run, so a folder of mode 0555 can still be given its file
    // first.
    mode_t folderMode = 0777;
    std::vector<std::string> toolOptions;
    std::string readGives; // NAME read with default "dflt"
    std::string writeValue = "new";
    bool writeSucceeds = true;
    Entry entryAfter = Entry::File;
    // nullopt skips the comparison, for rows that end with a directory, a FIFO or nothing, where
    // there are no file bytes to compare.
    std::optional<std::string> bytesAfter; // the file after the write
};

std::function<void(const QString&)> FileWith(const std::string& bytes, mode_t mode = 0666) {
    // Both values are captured by copy, because the row runs this long after the arguments of
    // FileWith are gone. The mode is set by chmod, which the umask does not alter, so 0222 or 0444
    // arrives exactly as given.
    return [bytes, mode](const QString& path) {
        ASSERT_TRUE(WriteBytes(path, QByteArray::fromStdString(bytes)));
        ::chmod(QFile::encodeName(path).constData(), mode);
    };
}

const std::string kOld = "[TALVENIK]\r\nNAME=old\r\n";
const std::string kNew = "[TALVENIK]\r\nNAME=new\r\n";
// 22 + 1 + 4000 + 2 = 4025 bytes, well over the limit of 1000 in the full disk row, so the new
// version cannot be written out whole. NAME stands before the padding and is still readable.
const std::string kPadded = kOld + ";" + std::string(4000, 'p') + "\r\n";

// Two rows show where a new key goes. In the half-written file "NA" has no "=", so it is no key
// line: NAME is put right after the header and "NA" stays behind it. In the garbage file "[" has
// no "]", so there is no section at all: the last line first gets its CR LF, then header and key
// are appended. The s suffix on that row's strings keeps the bytes after the NUL, where a plain
// literal would be cut.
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
        {"read-only folder", FileWith(kOld), 0555, {}, "old", "new", false, Entry::File, kOld},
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

// lstat does not follow links, so a symbolic link is judged as itself and counts as File, like
// anything else that is neither directory nor FIFO. Every failure of lstat gives None, not just a
// missing name.
Entry EntryAt(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Entry::None;
    if (S_ISDIR(st.st_mode))
        return Entry::Directory;
    if (S_ISFIFO(st.st_mode))
        return Entry::Fifo;
    return Entry::File;
}

// GoogleTest finds this by the type of its argument and shows the row's text in messages; without
// it a row would be printed as raw bytes.
void PrintTo(const DiskRow& row, std::ostream* os) {
    *os << row.what;
}

class SettingsFileOnDisk : public testing::TestWithParam<DiskRow> {};

TEST_P(SettingsFileOnDisk, ReadsAndWritesAsExpected) {
    const DiskRow& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("TALVENIK.INI");
    const std::string p = path.toStdString();
    if (row.setUp)
        row.setUp(path);
    // The folder's mode comes last, since an ordinary user could not create the file in a folder
    // that is already 0555.
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(folder.constData(), row.folderMode), 0);

    // The helper's options must precede the command word. The full disk row runs "--drop-root
    // --file-size-limit 1000 read ..." and then the same with "write".
    auto withOptions = [&row](std::vector<std::string> args) {
        args.insert(args.begin(), row.toolOptions.begin(), row.toolOptions.end());
        return args;
    };
    // The read runs before the write, so readGives describes the folder as setUp left it.
    const ToolResult read = RunTool(withOptions({"read", p, "TALVENIK", "NAME", "dflt"}));
    ASSERT_TRUE(read.exitedNormally);
    EXPECT_EQ(read.output, row.readGives);

    const ToolResult write = RunTool(withOptions({"write", p, "TALVENIK", "NAME", row.writeValue}));
    ASSERT_TRUE(write.exitedNormally) << "the writer crashed";
    EXPECT_EQ(write.code, row.writeSucceeds ? 0 : 1);

    ::chmod(folder.constData(), 0700);
    // Looked at only once the folder is back at 0700, which also lets the temporary folder be
    // emptied at the end.
    EXPECT_EQ(EntryAt(path), row.entryAfter);
    if (row.bytesAfter) {
        ::chmod(QFile::encodeName(path).constData(), 0600);
        // The mode 0600 set just before makes the file of the 0222 row readable for this
        // comparison.
        EXPECT_EQ(ReadBytes(path).toStdString(), *row.bytesAfter);
    }
    // Nothing else is left behind in the folder, whatever happened.
    const QStringList entries =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The one entry allowed is TALVENIK.INI itself; a temporary file left beside it would make
    // two.
    EXPECT_LE(entries.size(), 1) << entries.join(' ').toStdString();
}

// GoogleTest accepts only letters, digits and underscores here, so "empty file" becomes
// "empty_file". Names must also be unique: two rows whose texts differ only in punctuation would
// clash.
std::string DiskRowName(const testing::TestParamInfo<DiskRow>& info) {
    std::string name;
    for (const char c : info.param.what)
        name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
    // isalnum is undefined for a negative argument, hence the cast of a possibly signed char.
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileOnDisk, testing::ValuesIn(DiskRows()), DiskRowName);

// ---------------------------------------------------------------------------

TEST(SettingsFileWrite, KeepsTheFilesPermissions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("TALVENIK.INI");
    // A write puts a new file in the place of the old one, so the mode survives only if it is
    // carried over. Three different modes rule out a fixed one that happens to match.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}}) {
        ASSERT_TRUE(WriteBytes(path, QByteArray::fromStdString(kOld)));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(talvenik::ProfileFile(path).writeString("TALVENIK", "NAME", "x"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type from st_mode and keeps the permission bits with
        // set-user-ID, set-group-ID and sticky.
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
    // A rename onto the link's own name would turn it into a plain file and leave real.ini with
    // the old value; this check and the next catch one half each.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(target).toStdString(), kNew);
}

TEST(SettingsFileWrite, IntsGoThroughTheSameFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const talvenik::ProfileFile file(dir.filePath("TALVENIK.INI"));
    EXPECT_EQ(file.getInt("TALVENIK", "TIMERLOOP", 0), 0u);
    ASSERT_TRUE(file.writeString("TALVENIK", "NAME", "abc"));
    ASSERT_TRUE(file.writeInt("TALVENIK", "TIMERLOOP", 1));
    EXPECT_EQ(file.getInt("TALVENIK", "TIMERLOOP", 0), 1u);
    ASSERT_TRUE(file.writeInt("TALVENIK", "TIMERLOOP", -5));
    // getInt gives the unsigned 4294967291 for the stored "-5", and the cast turns it back into
    // -5.
    EXPECT_EQ(static_cast<int>(file.getInt("TALVENIK", "TIMERLOOP", 0)), -5);
    // TIMERLOOP was added after NAME, the last key line of the section, and the second writeInt
    // replaced "1" in place instead of adding a line.
    EXPECT_EQ(ReadBytes(file.path()), "[TALVENIK]\r\nNAME=abc\r\nTIMERLOOP=-5\r\n");
}

// Which file a path names now (nothing there: zeros): every write of the
// settings file renames a new file over the old one.
std::pair<ino_t, std::int64_t> FileIdentity(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    // A file system may give a freed inode number to the very next file, so the number alone could
    // miss a replacement. The change time, in nanoseconds, tells such files apart.
    return {st.st_ino, std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec};
}

// Waits until the file has been replaced `count` times, or a generous time
// has passed; returns how often it saw it replaced.
int WaitForReplacements(const QString& path, int count) {
    // A replacement made before this first look is not counted, so the caller may see more writes
    // happen than it asked for, never fewer.
    auto last = FileIdentity(path);
    int seen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (seen < count && std::chrono::steady_clock::now() < deadline) {
        const auto now = FileIdentity(path);
        if (now != last) {
            // Two replacements between two looks count as one, so seen is a lower bound.
            ++seen;
            last = now;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    // Less than count only when the 60 seconds ran out.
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
    // The values differ by 2999 bytes in length, so the two versions of the file differ in size as
    // well as in content.
    const std::string valueA(3000, 'a');
    const std::string valueB = "b";
    // Long lines around the key make each write take long enough to be hit.
    const std::string base = "; keep me\r\n[OTHER]\r\nX=1\r\n;" + std::string(200000, 'c') +
                             "\r\n[TALVENIK]\r\nNAME=" + valueA + "\r\nTIMERLOOP=1\r\n;" +
                             std::string(200000, 'd') + "\r\n";
    // The expected second version comes from the text functions alone, so the file on disk can be
    // compared byte for byte without trusting the file layer.
    const std::optional<std::string> versionB =
        talvenik::WriteProfileValue(base, "TALVENIK", "NAME", valueB);
    ASSERT_TRUE(versionB.has_value());
    ASSERT_TRUE(WriteBytes(path, QByteArray::fromStdString(base)));

    // The fixed seed repeats the same delays, 0 to 12 milliseconds, in each run; where in a write
    // the kill lands still depends on the machine.
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    int sawA = 0;
    int sawB = 0;
    const int rounds = 300;
    // The file is not reset between rounds. Each writer starts from whatever the killed one before
    // it left, so the damage of one round could not be hidden by the next.
    for (int round = 0; round < rounds; ++round) {
        ChildProcess writer(
            {PROFILE_TOOL, "flip", path.toStdString(), "TALVENIK", "NAME", valueB, valueA}, {});
        ASSERT_TRUE(writer.started());
        // Alternates 1, 2, 1, 2, so that kills follow both an odd and an even number of observed
        // replacements and neither version is favoured.
        const int replacements = 1 + round % 2;
        ASSERT_EQ(WaitForReplacements(path, replacements), replacements)
            << "round " << round << ": the writer did not write";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        // SIGKILL cannot be caught, so the writer has no chance to finish or tidy up. waitForExit
        // must succeed before status() is looked at.
        writer.kill(SIGKILL);
        ASSERT_TRUE(writer.waitForExit(10000));
        ASSERT_TRUE(WIFSIGNALED(writer.status())) << "the writer ended before it was killed";

        const std::string now = ReadBytes(path).toStdString();
        if (now == base)
            ++sawA;
        else if (now == *versionB)
            ++sawB;
        else
            FAIL() << "round " << round << ": the file is neither version (" << now.size()
                   << " bytes)";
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
            // "TALVENIK.INI." is 13 characters long, so a size of 19 leaves exactly 6 for the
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
    // The functions under test look names up in the current directory. If either step fails,
    // GoogleTest skips the test body, so no test works in a folder that is not its own.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_current.Enter(m_dir.path()));
    }

    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it, while the temporary folder still
    // exists.
    CurrentFolder m_current;
};

TEST_F(InTemporaryFolder, CreateEmptySettingsFileCreatesOnlyWhenMissing) {
    EXPECT_FALSE(talvenik::FileExists("TALVENIK.INI"));
    EXPECT_TRUE(talvenik::CreateEmptySettingsFile());
    EXPECT_TRUE(talvenik::FileExists("TALVENIK.INI"));
    EXPECT_TRUE(QFileInfo("TALVENIK.INI").isFile());
    EXPECT_EQ(QFileInfo("TALVENIK.INI").size(), 0);

    // A file that appeared meanwhile keeps its contents.
    ASSERT_TRUE(WriteBytes("TALVENIK.INI", QByteArray::fromStdString(kOld)));
    // The answer tells whether a file was created, not whether one is there: true above, false
    // now.
    EXPECT_FALSE(talvenik::CreateEmptySettingsFile());
    EXPECT_EQ(ReadBytes("TALVENIK.INI").toStdString(), kOld);
}

TEST_F(InTemporaryFolder, FileExistsForEveryKindOfEntry) {
    ASSERT_TRUE(QDir().mkdir("TALVENIK.INI"));
    EXPECT_TRUE(talvenik::FileExists("TALVENIK.INI"));
    // A directory of that name blocks creation just as a file does, and it must still be a
    // directory afterwards.
    EXPECT_FALSE(talvenik::CreateEmptySettingsFile());
    EXPECT_TRUE(QFileInfo("TALVENIK.INI").isDir());

    ASSERT_TRUE(QFile::link("nowhere", "dangling"));
    // The entry itself is asked about, not what it leads to; QFileInfo::exists() would follow the
    // link and say false.
    EXPECT_TRUE(talvenik::FileExists("dangling"));
    EXPECT_FALSE(talvenik::FileExists("absent"));
    EXPECT_FALSE(talvenik::FileExists(""));
}

TEST_F(InTemporaryFolder, ProfilePathIsAbsoluteCurrentFolder) {
    const QString cwd = talvenik::CurrentDirectory();
    // Both sides are made canonical because the temporary folder's path may run through a symbolic
    // link, which the path reported for the current directory has already resolved.
    EXPECT_EQ(QFileInfo(cwd).canonicalFilePath(), QFileInfo(m_dir.path()).canonicalFilePath());
    EXPECT_EQ(talvenik::ProfilePathIn(cwd), cwd + "/TALVENIK.INI");
    EXPECT_EQ(talvenik::ProfilePathIn("/"), "/TALVENIK.INI");
}

TEST_F(InTemporaryFolder, LongFolderPathIsNotCut) {
    // Well past 260 bytes, in steps a file system takes.
    for (int i = 0; i < 8; ++i) {
        // Each step adds a separator and 60 letters, so eight add 488 bytes, and "/TALVENIK.INI"
        // brings that to 501: above the 500 checked below even before the temporary folder's own
        // path is counted.
        const QString part = QString(60, QChar('a' + i));
        ASSERT_TRUE(QDir().mkdir(part));
        ASSERT_TRUE(QDir::setCurrent(part));
    }
    const QString path = talvenik::ProfilePathIn(talvenik::CurrentDirectory());
    ASSERT_GT(path.size(), 500);
    const talvenik::ProfileFile file(path);
    ASSERT_TRUE(file.writeString("TALVENIK", "NAME", "deep"));
    // Read by its bare name although it was written through the long absolute path, so a path cut
    // anywhere would not lead to this file.
    EXPECT_EQ(ReadBytes("TALVENIK.INI"), "[TALVENIK]\r\nNAME=deep\r\n");
    EXPECT_EQ(file.getString("TALVENIK", "NAME"), "deep");
}

TEST_F(InTemporaryFolder, DeletedCurrentFolderHasNoPath) {
    ASSERT_TRUE(QDir().mkdir("gone"));
    ASSERT_TRUE(QDir::setCurrent("gone"));
    // The folder is removed by its absolute path while the process stands in it, since rmdir
    // refuses ".". After that getcwd fails, which CurrentDirectory reports as empty text.
    ASSERT_EQ(::rmdir(QFile::encodeName(m_dir.filePath("gone")).constData()), 0);
    EXPECT_TRUE(talvenik::CurrentDirectory().isEmpty());
}

} // namespace
