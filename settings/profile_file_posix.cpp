// SPDX-License-Identifier: MIT
// The settings file on a POSIX system. Every name is the file system's own
// bytes, looked up relative to the folder held since start-up (or to the
// current directory for a bare path), so nothing depends on how a path
// would read as text.

#include "settings/profile_file.h"
#include "settings/profile_file_io.h"

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace talvenik::profile_io {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        reset();
        m_fd = std::exchange(other.m_fd, -1);
        return *this;
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // False when closing reported an error: written bytes may be lost.
    bool close() {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// A name relative to a folder descriptor (AT_FDCWD: the current directory);
// it may hold slashes, and an absolute name ignores the folder.
struct Entry {
    int folder = AT_FDCWD;
    std::string name;

    const char* c_str() const { return name.c_str(); }
};

Entry EntryOf(const Place& place) {
    Entry entry;
    if (place.folder)
        entry.folder = place.folder->descriptor();
    const QByteArray bytes = QFile::encodeName(place.name);
    entry.name.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return entry;
}

// The folder part of a name, with its slash: "a/b/c" gives "a/b/".
std::string FolderPart(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::optional<std::string> LinkTarget(const Entry& link) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(link.folder, link.c_str(), target.data(), target.size());
        if (n < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        if (target.size() >= 65536)
            return std::nullopt;
        target.resize(target.size() * 2);
    }
}

// Where the file's bytes lie: the end of the chain of symbolic links that
// starts at entry, which may be missing (a link that leads nowhere). nullopt
// for a loop or a link that cannot be read.
std::optional<Entry> Resolve(Entry entry) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::fstatat(entry.folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(st.st_mode))
            return entry;
        const std::optional<std::string> target = LinkTarget(entry);
        if (!target || target->empty())
            return std::nullopt;
        // A relative target is relative to the folder that holds the link.
        entry.name = target->front() == '/' ? *target : FolderPart(entry.name) + *target;
    }
    return std::nullopt;
}

struct OldFile {
    ReadResult result = ReadResult::Failed;
    std::string bytes;
    struct stat st {};
};

bool TooLarge(std::int64_t size) {
    return size > kMaxSettingsFileSize;
}

OldFile ReadOld(const Entry& entry) {
    OldFile old;
    struct stat st {};
    if (::fstatat(entry.folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        old.result = errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
        return old;
    }
    // Only a regular file is opened: a FIFO or a device of that name would
    // block or never end. The size is known before a byte is read.
    if (!S_ISREG(st.st_mode))
        return old;
    if (TooLarge(st.st_size)) {
        old.result = ReadResult::TooLarge;
        return old;
    }
    const Descriptor fd(::openat(entry.folder, entry.c_str(),
                                 O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid() || ::fstat(fd.get(), &old.st) != 0 || !S_ISREG(old.st.st_mode))
        return old;
    // A file that grows while it is read is still held to the limit.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return old;
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (TooLarge(static_cast<std::int64_t>(bytes.size()))) {
            old.result = ReadResult::TooLarge;
            return old;
        }
    }
    old.bytes = std::move(bytes);
    old.result = ReadResult::Read;
    return old;
}

// Writes all of bytes at offset; `written` tells how far it got.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + written, bytes.size() - written,
                                   offset + static_cast<off_t>(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A file without any write permission is read-only for everyone. Root
// passes every permission check, but a file marked so is not for changing.
bool MayWrite(const Entry& entry, const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::faccessat(entry.folder, entry.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string RandomSuffix() {
    static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, 'x');
    for (char& c : suffix)
        c = kLetters[pick(random)];
    return suffix;
}

enum class Outcome { Done, Failed, NotTheSameFile };

bool PermissionRefused(int error) {
    return error == EACCES || error == EPERM;
}

// The file replaced whole by a temporary file beside it, renamed over it.
// NotTheSameFile where the folder takes no new file or the new one cannot
// have the old one's owner and group; the temporary file is gone then.
Outcome ReplaceWhole(const Entry& entry, const OldFile& old, std::string_view bytes) {
    const bool existing = old.result == ReadResult::Read;
    Entry temporary{entry.folder, {}};
    Descriptor fd;
    int error = 0;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        temporary.name = entry.name + "." + RandomSuffix();
        // Replacing a file, only its owner sees the new one until it has the
        // old one's mode; a new file has the mode any new file has.
        fd = Descriptor(::openat(entry.folder, temporary.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                 existing ? 0600 : 0666));
        error = errno;
        if (!fd.valid() && error != EEXIST)
            break;
    }
    if (!fd.valid())
        return PermissionRefused(error) ? Outcome::NotTheSameFile : Outcome::Failed;

    const auto discard = [&](Outcome outcome) {
        fd.reset();
        ::unlinkat(temporary.folder, temporary.c_str(), 0);
        return outcome;
    };
    if (existing) {
        // Only root may give a file to another user, or to a group its
        // owner is not in: elsewhere the new file would change hands.
        if (::fchown(fd.get(), old.st.st_uid, old.st.st_gid) != 0)
            return discard(Outcome::NotTheSameFile);
        // After the owner, which clears the set-user and set-group bits.
        if (::fchmod(fd.get(), old.st.st_mode & 07777) != 0)
            return discard(Outcome::Failed);
    }
    std::size_t written = 0;
    if (!WriteAllAt(fd.get(), bytes, 0, written) || ::fsync(fd.get()) != 0 || !fd.close())
        return discard(Outcome::Failed);
    if (::renameat(temporary.folder, temporary.c_str(), entry.folder, entry.c_str()) != 0) {
        // A folder that only lets each owner replace their own files (the
        // sticky bit) refuses it, but may still let the file be written.
        error = errno;
        return discard(PermissionRefused(error) ? Outcome::NotTheSameFile : Outcome::Failed);
    }
    return Outcome::Done;
}

// Room for the file to grow to newSize, or false when the disk has none.
bool ReserveRoom(int fd, std::size_t oldSize, std::size_t newSize) {
    if (newSize <= oldSize)
        return true;
#ifdef __linux__
    // The blocks are the file's from now on, without changing its length.
    for (;;) {
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) == 0)
            return true;
        if (errno != EINTR)
            break;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
#endif
    // Where blocks cannot be taken ahead, the free room must do, with a
    // block to spare for the file's growing end.
    // Unknown room is no reason to refuse: a write that fails is undone.
    struct statvfs fs {};
    if (::fstatvfs(fd, &fs) != 0)
        return true;
    const std::uint64_t block = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
    const std::uint64_t free = std::uint64_t{fs.f_bavail} * block;
    return free >= (newSize - oldSize) + block;
}

// The file rewritten where it lies. Not safe against a crash halfway, only
// against a write that fails: then the old bytes go back.
bool WriteInPlace(const Entry& entry, const OldFile& old, std::string_view bytes) {
    Descriptor fd(
        ::openat(entry.folder, entry.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_dev != old.st.st_dev || st.st_ino != old.st.st_ino)
        return false;
    if (!ReserveRoom(fd.get(), old.bytes.size(), bytes.size()))
        return false;
    std::size_t written = 0;
    const bool ok = WriteAllAt(fd.get(), bytes, 0, written) &&
                    (bytes.size() >= old.bytes.size() ||
                     ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0) &&
                    ::fsync(fd.get()) == 0;
    if (ok)
        return fd.close();
    // The old bytes back, and the old length. Where the failed write stopped
    // at a limit, putting them back stops there too, and what lies beyond
    // was never touched.
    WriteAllAt(fd.get(), old.bytes, 0, written);
    if (::ftruncate(fd.get(), static_cast<off_t>(old.bytes.size())) == 0)
        ::fsync(fd.get());
    return false;
}

} // namespace

ReadResult ReadFile(const Place& place, std::string& bytes) {
    bytes.clear();
    const std::optional<Entry> entry = Resolve(EntryOf(place));
    if (!entry)
        return ReadResult::Failed;
    OldFile old = ReadOld(*entry);
    bytes = std::move(old.bytes);
    return old.result;
}

bool UpdateFile(const Place& place, const Update& update) {
    const std::optional<Entry> entry = Resolve(EntryOf(place));
    if (!entry)
        return false;
    const OldFile old = ReadOld(*entry);
    if (old.result != ReadResult::Read && old.result != ReadResult::Missing)
        return false;
    const std::optional<std::string> bytes = update(old.bytes);
    if (!bytes)
        return false;
    if (old.result == ReadResult::Read) {
        if (!MayWrite(*entry, old.st))
            return false;
        // A new file would leave the old bytes to the file's other names.
        if (old.st.st_nlink > 1)
            return WriteInPlace(*entry, old, *bytes);
    }
    switch (ReplaceWhole(*entry, old, *bytes)) {
    case Outcome::Done:
        return true;
    case Outcome::NotTheSameFile:
        return old.result == ReadResult::Read && WriteInPlace(*entry, old, *bytes);
    case Outcome::Failed:
        break;
    }
    return false;
}

bool EntryExists(const Place& place) {
    const Entry entry = EntryOf(place);
    struct stat st {};
    return ::fstatat(entry.folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsTooLarge(const Place& place) {
    const std::optional<Entry> entry = Resolve(EntryOf(place));
    struct stat st {};
    return entry && ::fstatat(entry->folder, entry->c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode) && TooLarge(st.st_size);
}

bool IsDanglingLink(const Place& place) {
    const Entry link = EntryOf(place);
    struct stat st {};
    if (::fstatat(link.folder, link.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
        return false;
    const std::optional<Entry> end = Resolve(link);
    return end && ::fstatat(end->folder, end->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
           errno == ENOENT;
}

bool CreateEmpty(const Place& place) {
    const std::optional<Entry> entry = Resolve(EntryOf(place));
    if (!entry)
        return false;
    Descriptor fd(::openat(entry->folder, entry->c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666));
    return fd.valid() && fd.close();
}

} // namespace talvenik::profile_io
