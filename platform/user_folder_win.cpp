// SPDX-License-Identifier: MIT
// The per-user folder on Windows: %APPDATA%\talvenik, where a path is text
// the system takes as it is.

#include "platform/user_folder.h"

#include "platform/file_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvenik {

QString UserFolderWithoutHome() {
    return QStringLiteral("%APPDATA%\\talvenik");
}

QByteArray UserFolderBytes() {
    const QString appData = qEnvironmentVariable("APPDATA");
    if (appData.isEmpty() || !QDir::isAbsolutePath(appData))
        return {};
    return QFile::encodeName(QDir(appData).filePath(QStringLiteral("talvenik")));
}

bool EnterUserFolder(const QByteArray& folder, const QString& shippedFolder) {
    const QString path = QFile::decodeName(folder);
    if (path.isEmpty() || !QDir().mkpath(path) || !QFileInfo(path).isWritable() ||
        !QDir::setCurrent(path))
        return false;
    if (!shippedFolder.isEmpty()) {
        // QFile::copy never replaces an existing file.
        for (const char* name : kShippedFiles) {
            if (!FileEntryExists(QLatin1String(name)))
                QFile::copy(QDir(shippedFolder).filePath(QLatin1String(name)), QLatin1String(name));
        }
    }
    return true;
}

} // namespace talvenik
