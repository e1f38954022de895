// SPDX-License-Identifier: MIT
#pragma once

// How strongly one frequency sounds in a run of 16-bit samples (the Goertzel
// filter): enough to tell which pitch a recording or a synthesised sound
// carries without a full spectrum.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace talvenik::test {

inline double PowerAt(const std::vector<std::int16_t>& samples, double frequency, int sampleRate) {
    const double c = 2 * std::cos(2 * std::numbers::pi * frequency / sampleRate);
    double s1 = 0;
    double s2 = 0;
    for (std::int16_t x : samples) {
        const double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

} // namespace talvenik::test
