// SPDX-License-Identifier: MIT
#include "platform/user_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace talvenik {

// Gives the folder's path as text for showing, finds the installed data and makes the start-up
// move, which works on the bytes.
QString UserFolderPath() {
    return QFile::decodeName(UserFolderBytes());
}

QString ShippedDataFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (programFolder.isEmpty() || !QDir::isAbsolutePath(programFolder))
        return {};
    // From /usr/bin this gives /usr/share/talvenik; the ".." is resolved in the text alone.
    return QDir::cleanPath(programFolder + QLatin1String("/../share/talvenik"));
}

UserFolderStart EnterUserFolderIfRequested(bool requested) {
    UserFolderStart start;
    if (!requested)
        return start;
    const QByteArray folder = UserFolderBytes();
    start.folder = folder.isEmpty() ? UserFolderWithoutHome() : UserFolderPath();
    // Without a home the empty bytes are refused here, so the outcome is Unusable.
    start.outcome = EnterUserFolder(folder) ? UserFolderStart::Entered : UserFolderStart::Unusable;
    return start;
}

} // namespace talvenik
