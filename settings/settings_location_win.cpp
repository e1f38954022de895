// SPDX-License-Identifier: MIT
// The settings folder on Windows: held by its absolute path, which the
// system takes as text.

#include "settings/settings_location.h"

#include <QDir>
#include <QFileInfo>

namespace talvenik {

std::shared_ptr<const SettingsFolder> SettingsFolder::OpenCurrentDirectory() {
    const QString path = CurrentDirectory();
    if (path.isEmpty())
        return nullptr;
    return std::shared_ptr<const SettingsFolder>(new SettingsFolder(path, -1));
}

std::shared_ptr<const SettingsFolder> SettingsFolder::Open(const QString& path) {
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isDir())
        return nullptr;
    return std::shared_ptr<const SettingsFolder>(new SettingsFolder(folder.absoluteFilePath(), -1));
}

SettingsFolder::~SettingsFolder() = default;

QString CurrentDirectory() {
    return QDir::currentPath();
}

} // namespace talvenik
