// SPDX-License-Identifier: MIT
#include "settings/settings_location.h"

#include "settings/profile_file.h"

namespace talvenik {

// Builds the settings file's path, and answers questions about names in the current directory
// through a ProfileFile made anew for each call.
QString ProfilePathIn(const QString& directory) {
    // A backslash ends the directory too, so "a\" gives "a\TALVENIK.INI".
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\')))
        return directory + QLatin1String(kSettingsFileName);
    return directory + QLatin1Char('/') + QLatin1String(kSettingsFileName);
}

bool FileExists(const QString& name) {
    return ProfileFile(name).exists();
}

bool IsDanglingLink(const QString& name) {
    return ProfileFile(name).isDanglingLink();
}

bool CreateEmptySettingsFile() {
    return ProfileFile(QLatin1String(kSettingsFileName)).createEmpty();
}

} // namespace talvenik
