// SPDX-License-Identifier: MIT
#include "user_folder.h"

#include "settings_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace talvenik {

namespace {

QString ConfigHome() {
    QString home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#ifndef _WIN32
    // Without HOME the toolkit falls back to the root folder, which is nobody's.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME") && qEnvironmentVariableIsEmpty("HOME"))
        return {};
    // A relative XDG_CONFIG_HOME is to be ignored, not taken from wherever
    // the program was started: that would move the settings with every start.
    if (!QDir::isAbsolutePath(home) && !qEnvironmentVariableIsEmpty("HOME"))
        home = QDir::homePath() + QLatin1String("/.config");
#endif
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return {};
    return QDir::cleanPath(home);
}

// Copies one shipped file unless the folder already has an entry of that
// name, whatever it is. QFile::copy writes an unnamed temporary file and
// links it into place, which never replaces an entry, so a copy that fails
// halfway leaves nothing behind and one that races another start does not
// overwrite it.
void ProvideShippedFile(const QString& folder, const QString& shippedFolder, const char* name) {
    const QString target = folder + QLatin1Char('/') + QLatin1String(name);
    if (FileExists(target))
        return;
    const QString source = shippedFolder + QLatin1Char('/') + QLatin1String(name);
    if (!QFileInfo(source).isFile())
        return;
    QFile::copy(source, target);
}

} // namespace

bool UserFolderRequested(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String(kUserFolderOption))
            return true;
    }
    return false;
}

QString UserFolderPath() {
    const QString home = ConfigHome();
    if (home.isEmpty())
        return {};
    return home + QLatin1String("/talvenik");
}

QString ShippedDataFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (programFolder.isEmpty() || !QDir::isAbsolutePath(programFolder))
        return {};
    return QDir::cleanPath(programFolder + QLatin1String("/../share/talvenik"));
}

bool EnterUserFolder(const QString& folder, const QString& shippedFolder) {
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isWritable())
        return false;
    if (!shippedFolder.isEmpty()) {
        for (const char* name : kShippedFiles)
            ProvideShippedFile(folder, shippedFolder, name);
    }
    return QDir::setCurrent(folder);
}

bool EnterUserFolderIfRequested(const QStringList& arguments) {
    if (!UserFolderRequested(arguments))
        return false;
    const QString folder = UserFolderPath();
    if (folder.isEmpty())
        return false;
    return EnterUserFolder(folder, ShippedDataFolder());
}

} // namespace talvenik
