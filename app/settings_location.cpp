// SPDX-License-Identifier: MIT
#include "settings_location.h"

#include "file_entry.h"

#include <QDir>
#include <QFile>

#ifndef _WIN32
#include <cstdlib>
#include <unistd.h>
#endif

namespace talvenik {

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

bool CreateEmptySettingsFile() {
    QFile file{QLatin1String(kSettingsFileName)};
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    return true;
}

} // namespace talvenik
