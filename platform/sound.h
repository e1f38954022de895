// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace talvenik {

// Starts playing a WAV file in the background and returns at once. A new call
// stops the sound still playing. A file that cannot be played plays the
// program's chime instead (PlayChimeAsync), so an alarm is never silent while
// it seems to sound; nothing is reported. Only a regular file is ever opened:
// a named pipe, a device or a folder plays the chime, and nothing keeps the
// program's exit waiting on a sound. An empty path asks for nothing.
void PlaySoundFileAsync(const QString& path);

// The program's own alarm chime, played in the background through the same
// playback as a WAV file. Where the machine has no sound output (or the
// playback cannot be loaded), the system bell rings instead.
void PlayChimeAsync();

// The system bell, which many desktops mute or lack.
void Beep();

} // namespace talvenik
