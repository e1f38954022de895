// SPDX-License-Identifier: MIT
#pragma once

// WAV playback lives in a module of its own, loaded the first time a sound is
// played: the multimedia libraries behind it are many, and most runs never
// play a sound. This is what the module and its loader (platform/sound.cpp)
// agree on.

class QString;

namespace talvenik {

// Starts playing the WAV file at *path and returns; stops the one still
// playing. Should that file turn out not to be playable (gone, not a regular
// file, not a sound the decoder takes), the WAV file at *fallback plays
// instead. Returns false, having started nothing, where the machine has no
// sound output at all. Called on the application's thread only.
using PlayWavFunction = bool (*)(const QString* path, const QString* fallback);

inline constexpr char kPlayWavSymbol[] = "talvenik_play_wav";

} // namespace talvenik
