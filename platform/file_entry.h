// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace talvenik {

// True when the directory holds an entry of that name: a file, a folder, or a
// symbolic link even when what it points to is gone. A relative name is looked
// up in the current directory as it is at the call. The name is taken as it
// stands; there are no wildcards.
bool FileEntryExists(const QString& name);

} // namespace talvenik
