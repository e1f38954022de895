// SPDX-License-Identifier: MIT
#pragma once

// WAV playback lives in a module of its own, loaded the first time a sound is
// played: the multimedia libraries behind it are many, and most runs never
// play a sound. This is what the module and its loader (platform/sound.cpp)
// agree on.

class QString;

namespace talvenik {

// Starts playing the WAV file at *path and returns; stops the one still
// playing. Called on the application's thread only.
using PlayWavFunction = void (*)(const QString* path);

inline constexpr char kPlayWavSymbol[] = "talvenik_play_wav";

} // namespace talvenik
