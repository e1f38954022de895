// SPDX-License-Identifier: MIT
#include "platform/user_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace talvenik {

bool UserFolderRequested(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String(kUserFolderOption))
            return true;
    }
    return false;
}

QString UserFolderPath() {
    return QFile::decodeName(UserFolderBytes());
}

QString ShippedDataFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (programFolder.isEmpty() || !QDir::isAbsolutePath(programFolder))
        return {};
    return QDir::cleanPath(programFolder + QLatin1String("/../share/talvenik"));
}

UserFolderStart EnterUserFolderIfRequested(const QStringList& arguments) {
    UserFolderStart start;
    if (!UserFolderRequested(arguments))
        return start;
    const QByteArray folder = UserFolderBytes();
    start.folder = folder.isEmpty() ? UserFolderWithoutHome() : UserFolderPath();
    start.outcome = EnterUserFolder(folder, ShippedDataFolder()) ? UserFolderStart::Entered
                                                                 : UserFolderStart::Unusable;
    return start;
}

} // namespace talvenik
