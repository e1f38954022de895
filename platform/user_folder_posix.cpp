// SPDX-License-Identifier: MIT
// The per-user folder on a POSIX system: $XDG_CONFIG_HOME/talvenik, made,
// entered and filled in the environment's own bytes.

#include "platform/user_folder.h"

#include "platform/file_entry.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvenik {

namespace {

// Repeated and trailing separators go; the rest is left to the system.
QByteArray CleanPath(const QByteArray& path) {
    QByteArray clean;
    for (const char c : path) {
        if (c == '/' && clean.endsWith('/'))
            continue;
        clean += c;
    }
    while (clean.size() > 1 && clean.endsWith('/'))
        clean.chop(1);
    return clean;
}

// A relative XDG_CONFIG_HOME is to be ignored, not taken from wherever the
// program was started: that would move the settings with every start. A
// relative or missing HOME is no home at all (the toolkit would make the root
// folder of one, which is nobody's).
QByteArray ConfigHomeBytes() {
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    if (configHome.startsWith('/'))
        return CleanPath(configHome);
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return CleanPath(home + "/.config");
    return {};
}

bool IsDirectory(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates every missing folder on the way, as mkdir -p does.
bool MakePath(const QByteArray& folder) {
    for (qsizetype end = folder.indexOf('/', 1);; end = folder.indexOf('/', end + 1)) {
        const QByteArray prefix = end < 0 ? folder : folder.left(end);
        if (!IsDirectory(prefix) && ::mkdir(prefix.constData(), 0777) != 0 &&
            !(errno == EEXIST && IsDirectory(prefix)))
            return false;
        if (end < 0)
            return true;
    }
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Makes a file `name` in the current directory with these bytes, only while
// no entry of that name exists. The bytes are written to an unnamed file that
// is then linked into place, which never replaces an entry, so a copy that
// fails halfway leaves nothing behind and one that races another start does
// not overwrite it. Where unnamed files are not offered, a named temporary
// file plays their part.
void WriteNewFile(const char* name, const QByteArray& bytes) {
    const int fd = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (WriteAll(fd, bytes))
            ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name, AT_SYMLINK_FOLLOW);
        ::close(fd);
        return;
    }
    const QByteArray temporary =
        QByteArray(".") + name + '.' + QByteArray::number(::getpid()) + ".tmp";
    const int tfd = ::open(temporary.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (tfd < 0)
        return;
    const bool written = WriteAll(tfd, bytes);
    if (::close(tfd) == 0 && written)
        ::link(temporary.constData(), name);
    ::unlink(temporary.constData());
}

// Copies one shipped file into the current directory unless it already has
// an entry of that name, whatever it is.
void ProvideShippedFile(const QString& shippedFolder, const char* name) {
    if (FileEntryExists(QLatin1String(name)))
        return;
    const QString source = shippedFolder + QLatin1Char('/') + QLatin1String(name);
    if (!QFileInfo(source).isFile())
        return;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    WriteNewFile(name, bytes);
}

} // namespace

QString UserFolderWithoutHome() {
    return QStringLiteral("$HOME/.config/talvenik");
}

QByteArray UserFolderBytes() {
    const QByteArray home = ConfigHomeBytes();
    if (home.isEmpty())
        return {};
    return (home == "/" ? QByteArray() : home) + "/talvenik";
}

bool EnterUserFolder(const QByteArray& folder, const QString& shippedFolder) {
    if (folder.isEmpty() || folder.contains('\0') || !MakePath(folder))
        return false;
    if (!IsDirectory(folder) || ::access(folder.constData(), W_OK | X_OK) != 0)
        return false;
    if (::chdir(folder.constData()) != 0)
        return false;
    if (!shippedFolder.isEmpty()) {
        for (const char* name : kShippedFiles)
            ProvideShippedFile(shippedFolder, name);
    }
    return true;
}

} // namespace talvenik
