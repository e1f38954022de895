// SPDX-License-Identifier: MIT
#include "platform/shipped_files.h"

#include "platform/file_entry.h"
#include "platform/user_folder.h"

#include <QDir>

#include <optional>

namespace talvenik {

namespace {

// Lookups share one process-wide folder value, computed on first need unless a caller has set it
// earlier, and consult it only after the name itself is not found.
std::optional<QString>& ChosenFolder() {
    static std::optional<QString> folder;
    return folder;
}

} // namespace

QString InstalledDataFolder() {
    // Tests for unset, not for empty: an empty folder set by the caller stays, so the default does
    // not come back.
    if (!ChosenFolder())
        ChosenFolder() = ShippedDataFolder();
    return *ChosenFolder();
}

void SetInstalledDataFolder(const QString& folder) {
    ChosenFolder() = folder;
}

QString ShippedFile(const QString& name) {
    if (FileEntryExists(name))
        return name;
    const QString folder = InstalledDataFolder();
    if (folder.isEmpty())
        return name;
    // An absolute name comes back from filePath() unchanged, whatever the folder.
    const QString installed = QDir(folder).filePath(name);
    return FileEntryExists(installed) ? installed : name;
}

} // namespace talvenik
