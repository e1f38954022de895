// SPDX-License-Identifier: MIT
// The per-user folder on a POSIX system: $XDG_CONFIG_HOME/talvenik, made and
// entered in the environment's own bytes.

#include "platform/user_folder.h"

#include <cerrno>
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

bool EnterUserFolder(const QByteArray& folder) {
    if (folder.isEmpty() || folder.contains('\0') || !MakePath(folder))
        return false;
    if (!IsDirectory(folder) || ::access(folder.constData(), W_OK | X_OK) != 0)
        return false;
    return ::chdir(folder.constData()) == 0;
}

} // namespace talvenik
