// SPDX-License-Identifier: MIT
#include "app/settings_location.h"

#include "app/profile_file.h"
#include "platform/file_entry.h"

#include <QDir>
#include <QFile>

#ifndef _WIN32
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace talvenik {

#ifdef _WIN32

std::shared_ptr<const SettingsFolder> SettingsFolder::OpenCurrentDirectory() {
    const QString path = CurrentDirectory();
    if (path.isEmpty())
        return nullptr;
    std::shared_ptr<SettingsFolder> folder(new SettingsFolder);
    folder->m_strPath = path;
    return folder;
}

SettingsFolder::~SettingsFolder() = default;

#else

std::shared_ptr<const SettingsFolder> SettingsFolder::OpenCurrentDirectory() {
    // A deleted directory can still be opened; it has no path any more.
    const QString path = CurrentDirectory();
    if (path.isEmpty())
        return nullptr;
#ifdef O_PATH
    // Only a handle to look names up in: a folder that may be entered but
    // not listed is held as well.
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    const int fd = ::open(".", kFlags);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<SettingsFolder> folder(new SettingsFolder);
    folder->m_strPath = path;
    folder->m_fd = fd;
    return folder;
}

SettingsFolder::~SettingsFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

#endif

QString CurrentDirectory() {
#ifdef _WIN32
    return QDir::currentPath();
#else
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
#endif
}

QString ProfilePathIn(const QString& directory) {
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\')))
        return directory + QLatin1String(kSettingsFileName);
    return directory + QLatin1Char('/') + QLatin1String(kSettingsFileName);
}

bool FileExists(const QString& name) {
    return FileEntryExists(name);
}

bool IsDanglingLink(const QString& name) {
    return ProfileFile(name).isDanglingLink();
}

bool CreateEmptySettingsFile() {
    return ProfileFile(QLatin1String(kSettingsFileName)).createEmpty();
}

} // namespace talvenik
