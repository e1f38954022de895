// SPDX-License-Identifier: MIT
#pragma once

// The files the program ships beside itself, the release notes "about.txt"
// and the help page "manual.htm". A copy in the folder the program runs in
// wins, so that a player's own notes or help page are shown; without one the
// program reads the installed copy in the data folder (share/talvenik beside
// the program's bin folder), which an upgrade replaces. Nothing is copied
// anywhere.

#include <QString>

namespace talvenik {

inline constexpr char kReleaseNotesFileName[] = "about.txt";
inline constexpr char kHelpPageFileName[] = "manual.htm";

// Where installed copies are looked for: ShippedDataFolder() unless set.
QString InstalledDataFolder();
// Sets it, for a program whose data lies elsewhere; an empty folder turns
// the fallback off.
void SetInstalledDataFolder(const QString& folder);

// The path to read or open for the shipped file `name`: `name` itself when
// the current directory has an entry of that name (whatever it is), else
// the installed copy when the data folder has an entry of that name, else
// `name`, so that a missing file is reported as any missing file is.
QString ShippedFile(const QString& name);

} // namespace talvenik
