// SPDX-License-Identifier: MIT
// The per-user folder on Windows: %APPDATA%\talvenik, where a path is text
// the system takes as it is.

#include "platform/user_folder.h"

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

bool EnterUserFolder(const QByteArray& folder) {
    const QString path = QFile::decodeName(folder);
    return !path.isEmpty() && QDir().mkpath(path) && QFileInfo(path).isWritable() &&
           QDir::setCurrent(path);
}

} // namespace talvenik
