// SPDX-License-Identifier: MIT
#pragma once

// The alarm's own sound, for when the player has chosen no WAV file: a short
// bell-like strike, synthesised from a few sine partials that die away. The
// build writes it to a WAV file (make_chime.cpp), which the program plays
// through the same path as a chosen file. Standard library only.

#include <cstdint>
#include <vector>

namespace talvenik::res {

inline constexpr int kChimeSampleRate = 44100;
// The strike's fundamental (C6); its overtones lie above it.
inline constexpr double kChimePitch = 1046.5;
inline constexpr double kChimeSeconds = 0.7;

// The chime as the bytes of a mono 16-bit PCM WAV file.
std::vector<std::uint8_t> AlarmChimeWav();

} // namespace talvenik::res
