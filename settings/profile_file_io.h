// SPDX-License-Identifier: MIT
#pragma once

// The disk side of ProfileFile, one implementation per kind of system:
// profile_file_posix.cpp works on descriptors and the file name's own bytes,
// profile_file_win.cpp on the folder's path.

#include "settings/settings_location.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace talvenik::profile_io {

// A file named name (a path, when folder is null) in folder.
struct Place {
    const SettingsFolder* folder = nullptr;
    QString name;
};

enum class ReadResult { Read, Missing, Failed, TooLarge };

// The whole file into bytes (empty unless Read), following links.
ReadResult ReadFile(const Place& place, std::string& bytes);

// Reads the file as ReadFile() does, hands its bytes (none for a missing
// file) to update and writes what update returns; false, with the file left
// as it was, when update returns nothing or anything fails.
using Update = std::function<std::optional<std::string>(std::string_view old)>;
bool UpdateFile(const Place& place, const Update& update);

// An entry of that name, not followed if it is a link.
bool EntryExists(const Place& place);
bool IsTooLarge(const Place& place);
bool IsDanglingLink(const Place& place);
bool CreateEmpty(const Place& place);

} // namespace talvenik::profile_io
