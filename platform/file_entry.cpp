// SPDX-License-Identifier: MIT
#include "platform/file_entry.h"

#include <QFileInfo>

namespace talvenik {

// Counts a dangling link as an entry by asking isSymLink(), since exists() follows links.
bool FileEntryExists(const QString& name) {
    if (name.isEmpty())
        return false;
    const QFileInfo entry(name);
    return entry.exists() || entry.isSymLink();
}

} // namespace talvenik
