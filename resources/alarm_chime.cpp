// SPDX-License-Identifier: MIT
#include "resources/alarm_chime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace talvenik::res {

namespace {

struct Partial {
    double ratio;     // of the fundamental
    double amplitude; // before the whole is scaled to its peak
    double decay;     // seconds for the partial to fall to 1/e
};

// A bell's overtones are not quite harmonic and die faster the higher they
// lie; the fundamental carries the pitch and rings longest.
constexpr Partial kPartials[] = {
    {1.0, 1.0, 0.30},
    {2.0, 0.45, 0.16},
    {3.01, 0.22, 0.10},
    {4.23, 0.10, 0.06},
};

// Well below full scale: an alarm should be heard, not startle.
constexpr double kPeak = 0.45;
// A few milliseconds to rise and to fall away, so that neither end clicks.
constexpr double kAttackSeconds = 0.004;
constexpr double kReleaseSeconds = 0.04;

void PutLe16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

std::vector<double> Strike() {
    const int count = static_cast<int>(kChimeSeconds * kChimeSampleRate);
    std::vector<double> wave(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kChimeSampleRate;
        double v = 0;
        for (const Partial& p : kPartials)
            v += p.amplitude * std::exp(-t / p.decay) *
                 std::sin(2 * std::numbers::pi * kChimePitch * p.ratio * t);
        const double rise = std::min(1.0, t / kAttackSeconds);
        const double left = kChimeSeconds - t;
        const double fall = left >= kReleaseSeconds
                                ? 1.0
                                : 0.5 - 0.5 * std::cos(std::numbers::pi * left / kReleaseSeconds);
        wave[static_cast<std::size_t>(i)] = v * rise * fall;
    }
    return wave;
}

} // namespace

std::vector<std::uint8_t> AlarmChimeWav() {
    const std::vector<double> wave = Strike();
    double peak = 0;
    for (double v : wave)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? kPeak * 32767 / peak : 0;

    const auto dataBytes = static_cast<std::uint32_t>(wave.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutLe32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1); // PCM
    PutLe16(out, 1); // mono
    PutLe32(out, kChimeSampleRate);
    PutLe32(out, kChimeSampleRate * 2);
    PutLe16(out, 2);
    PutLe16(out, 16);
    PutTag(out, "data");
    PutLe32(out, dataBytes);
    for (double v : wave) {
        const auto sample = static_cast<std::int16_t>(std::lround(v * scale));
        PutLe16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

} // namespace talvenik::res
