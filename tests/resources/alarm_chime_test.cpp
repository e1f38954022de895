// SPDX-License-Identifier: MIT
#include "resources/alarm_chime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace talvenik::res {
namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

double PowerAt(const std::vector<std::int16_t>& samples, double frequency) {
    const double c = 2 * std::cos(2 * std::numbers::pi * frequency / kChimeSampleRate);
    double s1 = 0;
    double s2 = 0;
    for (std::int16_t x : samples) {
        const double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The file every player without a WAV of their own hears: a plain PCM WAV
// that any decoder takes, short, audible without clipping, free of clicks at
// either end, and at the pitch the sound tests listen for.
TEST(AlarmChime, IsAShortCleanPcmWave) {
    const std::vector<std::uint8_t> wav = AlarmChimeWav();
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(Tag(wav, 0), "RIFF");
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(Tag(wav, 8), "WAVE");
    EXPECT_EQ(Tag(wav, 12), "fmt ");
    EXPECT_EQ(Le32(wav, 16), 16u);
    EXPECT_EQ(Le16(wav, 20), 1u); // PCM
    EXPECT_EQ(Le16(wav, 22), 1u); // mono
    EXPECT_EQ(Le32(wav, 24), std::uint32_t(kChimeSampleRate));
    EXPECT_EQ(Le32(wav, 28), std::uint32_t(kChimeSampleRate * 2));
    EXPECT_EQ(Le16(wav, 32), 2u);
    EXPECT_EQ(Le16(wav, 34), 16u);
    EXPECT_EQ(Tag(wav, 36), "data");
    ASSERT_EQ(Le32(wav, 40), wav.size() - 44);

    std::vector<std::int16_t> samples;
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2)
        samples.push_back(static_cast<std::int16_t>(Le16(wav, at)));
    const double seconds = double(samples.size()) / kChimeSampleRate;
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 1.0);

    int peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 32767 / 4) << "too quiet to be noticed";
    EXPECT_LT(peak, 32767 * 3 / 4) << "too close to clipping";
    EXPECT_LT(std::abs(int(samples.front())), 100) << "starts with a click";
    // The last 10 ms fade out: a sound cut off while it rings clicks.
    int tail = 0;
    for (std::size_t i = samples.size() - kChimeSampleRate / 100; i < samples.size(); ++i)
        tail = std::max(tail, std::abs(int(samples[i])));
    EXPECT_LT(tail, 32767 / 100) << "ends with a click";

    const double pitch = PowerAt(samples, kChimePitch);
    for (double other : {440.0, 700.0, kChimePitch * 1.5})
        EXPECT_GT(pitch, 20 * PowerAt(samples, other)) << other << " Hz";
}

} // namespace
} // namespace talvenik::res
