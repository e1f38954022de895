// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace talvenik {

// Starts playing a WAV file in the background and returns at once. A new call
// stops the sound still playing. A file that cannot be played, or a machine
// without sound output, stays silent; nothing is reported. Only a regular
// file is ever opened: a named pipe, a device or a folder plays nothing, and
// nothing keeps the program's exit waiting on a sound.
void PlaySoundFileAsync(const QString& path);

// The platform's alert sound.
void Beep();

} // namespace talvenik
