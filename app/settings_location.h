// SPDX-License-Identifier: MIT
#pragma once

// Where TALVENIK.INI lies. The application fixes the profile path once, from
// the current directory at start-up; the main window's first-start step uses
// the bare name, that is, the current directory at that moment.

#include <QString>

namespace talvenik {

inline constexpr char kSettingsFileName[] = "TALVENIK.INI";

// The absolute current directory, or empty text when it cannot be found (it
// has been deleted, or lies outside the process's root). Not cut at any length.
QString CurrentDirectory();

// directory, a separator and TALVENIK.INI ("/" is not doubled for a root).
QString ProfilePathIn(const QString& directory);

// True when the folder holds an entry of that name, whatever it is: a file,
// a directory, a symbolic link (even one that leads nowhere).
bool FileExists(const QString& name);

// Creates an empty TALVENIK.INI in the current directory when none exists.
// An existing entry of that name is never touched, so a file that appeared
// since the caller looked keeps its contents. True when a file was created.
bool CreateEmptySettingsFile();

} // namespace talvenik
