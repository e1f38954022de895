// SPDX-License-Identifier: MIT
// The single-instance guard on a POSIX system: an exclusive flock() on a lock
// file that only this user can have made.

#include "platform/single_instance_guard.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvenik {

namespace {

// How many private folders are tried before the guard gives up.
constexpr int kPrivateFolderNames = 16;

// What a folder must be before a lock file in it is trusted.
enum class FolderRule {
    Shared,  // the temporary folder: any folder at all
    Own,     // the runtime folder: this user's, and nobody else may write it
    Private, // a private folder: this user's, a real folder nobody else may enter
};

QByteArray UserId() {
    return QByteArray::number(static_cast<qulonglong>(::getuid()));
}

QByteArray TemporaryFolder() {
    QByteArray folder = qgetenv("TMPDIR");
    if (!folder.startsWith('/'))
        folder = "/tmp";
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

QByteArray RuntimeFolder() {
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    return folder.startsWith('/') ? folder : QByteArray();
}

bool FolderFollows(const struct stat& st, FolderRule rule) {
    if (!S_ISDIR(st.st_mode))
        return false;
    switch (rule) {
    case FolderRule::Shared:
        return true;
    case FolderRule::Own:
        return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    case FolderRule::Private:
        return st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    }
    return false;
}

// Opens (or creates) the lock file in folder when both are to be trusted: the
// folder follows its rule, and the file, reached without following a link,
// is this user's own regular file that nobody else may write. The folder is
// opened first and the file found in what was checked, so neither can be
// swapped for another between the check and the use. -1 otherwise.
int OpenTrustedLockFile(const QByteArray& folder, const QByteArray& file, FolderRule rule) {
    const int folderFlags =
        O_RDONLY | O_DIRECTORY | O_CLOEXEC | (rule == FolderRule::Private ? O_NOFOLLOW : 0);
    const int dir = ::open(folder.constData(), folderFlags);
    if (dir < 0)
        return -1;
    struct stat st {};
    if (::fstat(dir, &st) != 0 || !FolderFollows(st, rule)) {
        ::close(dir);
        return -1;
    }
    // Close-on-exec, so that a program this one starts never inherits the
    // lock and keeps it after this copy has ended; no-follow, so that a link
    // planted in a shared temporary folder is not opened; non-blocking, so
    // that a named pipe planted there cannot keep the start waiting.
    const int fd = ::openat(dir, file.constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    ::close(dir);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct LockFile {
    int fd = -1;
    QByteArray path;
    bool privateFolder = false; // in one of the private folders
};

QByteArray PrivateFolderName(const QByteArray& temporary, int i) {
    QByteArray folder = temporary + "/talvenik-" + UserId();
    if (i > 0)
        folder += '.' + QByteArray::number(i);
    return folder;
}

// The first trusted lock file on the walk every copy takes: the usual one,
// then one in each private folder name in turn.
LockFile OpenLockFile(const QByteArray& name) {
    const QByteArray runtime = RuntimeFolder();
    const QByteArray temporary = TemporaryFolder();
    LockFile lock;
    if (!runtime.isEmpty()) {
        lock.path = runtime + '/' + name + ".lock";
        lock.fd = OpenTrustedLockFile(runtime, name + ".lock", FolderRule::Own);
    } else {
        const QByteArray file = name + '-' + UserId() + ".lock";
        lock.path = temporary + '/' + file;
        lock.fd = OpenTrustedLockFile(temporary, file, FolderRule::Shared);
    }
    for (int i = 0; lock.fd < 0 && i < kPrivateFolderNames; ++i) {
        const QByteArray folder = PrivateFolderName(temporary, i);
        // Made private; one that exists already is checked as it is.
        ::mkdir(folder.constData(), 0700);
        lock.path = folder + '/' + name + ".lock";
        lock.fd = OpenTrustedLockFile(folder, name + ".lock", FolderRule::Private);
        lock.privateFolder = lock.fd >= 0;
    }
    if (lock.fd < 0)
        lock.path.clear();
    return lock;
}

bool FolderIsPrivate(const QByteArray& folder) {
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (dir < 0)
        return false;
    struct stat st {};
    const bool ok = ::fstat(dir, &st) == 0 && FolderFollows(st, FolderRule::Private);
    ::close(dir);
    return ok;
}

// The folder of the channel: the lock's own when nobody else can write
// there, else the first private folder on the walk.
QByteArray ChannelFolder(const LockFile& lock) {
    if (lock.privateFolder || !RuntimeFolder().isEmpty())
        return lock.path.left(lock.path.lastIndexOf('/'));
    const QByteArray temporary = TemporaryFolder();
    for (int i = 0; i < kPrivateFolderNames; ++i) {
        const QByteArray folder = PrivateFolderName(temporary, i);
        ::mkdir(folder.constData(), 0700);
        if (FolderIsPrivate(folder))
            return folder;
    }
    return {};
}

} // namespace

QString SingleInstanceGuard::lockFilePath(const QString& name) {
    const QByteArray bytes = QFile::encodeName(name);
    const QByteArray runtime = RuntimeFolder();
    if (!runtime.isEmpty())
        return QFile::decodeName(runtime + '/' + bytes + ".lock");
    return QFile::decodeName(TemporaryFolder() + '/' + bytes + '-' + UserId() + ".lock");
}

struct SingleInstanceGuard::Lock {
    explicit Lock(int fd) : fd(fd) {}
    ~Lock() { ::close(fd); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    int fd;
};

SingleInstanceGuard::SingleInstanceGuard(const QString& name) {
    const QByteArray bytes = QFile::encodeName(name);
    if (bytes.isEmpty() || bytes.contains('/') || bytes.contains('\0'))
        return;
    const LockFile lock = OpenLockFile(bytes);
    if (lock.fd < 0)
        return;
    m_strLockFile = QFile::decodeName(lock.path);
    if (const QByteArray folder = ChannelFolder(lock); !folder.isEmpty())
        m_strChannel = QFile::decodeName(folder + '/' + bytes + ".socket");
    int rc;
    do {
        rc = ::flock(lock.fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_pLock = std::make_unique<Lock>(lock.fd);
        m_state = State::Held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    if (m_state == State::Unavailable) {
        m_strLockFile.clear();
        m_strChannel.clear();
    }
    ::close(lock.fd);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

} // namespace talvenik
