// SPDX-License-Identifier: MIT
// The settings folder on a POSIX system: held open as a descriptor.

#include "settings/settings_location.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace talvenik {
namespace {

#ifdef O_PATH
// Only a handle to look names up in: a folder that may be entered but not
// listed is held as well.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

} // namespace

std::shared_ptr<const SettingsFolder> SettingsFolder::OpenCurrentDirectory() {
    // A deleted directory can still be opened; it has no path any more.
    const QString path = CurrentDirectory();
    if (path.isEmpty())
        return nullptr;
    const int fd = ::open(".", kFolderFlags);
    if (fd < 0)
        return nullptr;
    return std::shared_ptr<const SettingsFolder>(new SettingsFolder(path, fd));
}

std::shared_ptr<const SettingsFolder> SettingsFolder::Open(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty() || bytes.contains('\0'))
        return nullptr;
    const int fd = ::open(bytes.constData(), kFolderFlags);
    if (fd < 0)
        return nullptr;
    // A relative path is shown as the folder it named when it was opened.
    const QString current = bytes.startsWith('/') ? QString() : CurrentDirectory();
    const QString shown = current.isEmpty() ? path : QDir(current).filePath(path);
    return std::shared_ptr<const SettingsFolder>(new SettingsFolder(shown, fd));
}

SettingsFolder::~SettingsFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QString CurrentDirectory() {
    // getcwd with no buffer allocates what the path needs, so a deep folder
    // is not cut; it fails when the directory has been removed.
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr)
        return {};
    const QString path = QFile::decodeName(cwd);
    std::free(cwd);
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    return path;
}

} // namespace talvenik
