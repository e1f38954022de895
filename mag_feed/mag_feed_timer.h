// SPDX-License-Identifier: MIT
#pragma once

#include "mag_feed/mag_feed_view.h"

#include <cstdint>
#include <string>

namespace talvenik {

// The interval alarm. The user picks a slider position (1 to 20, 30 seconds
// each), starts the timer and is alerted when the interval has passed, once
// or, with repeat, every interval until stopped.
//
// The elapsed display counts from 1: it reads 1sec at the start and tick
// count + 1 after each tick, so the alarm falls due on tick P - 1, when the
// display reaches the set time P (and then on 2P - 1, 3P - 1... with repeat).
class MagFeedTimer {
public:
    explicit MagFeedTimer(MagFeedView& view);

    // Idle, nothing counted, no sound chosen. The period is left as it is.
    void Reset();
    // period = position x 30 seconds, shown as e.g. "90秒". The slider only
    // reports 1 to 20; anything else is brought into that range, since a
    // period of 0 would leave the alarm arithmetic without a divisor.
    void SetPosition(int position);
    // Starts when idle, stops (without an alert) when running. With skip
    // set the elapsed display is left alone.
    void StartStop(bool skip);
    // One second has passed. repeat is looked at only on the tick on which
    // the alarm falls due. A tick that arrives while idle counts nothing.
    void Tick(bool skip, bool repeat);
    // The WAV file for the next alerts; empty means the default alert (Beep).
    void SetSoundPath(std::string path);
    // The window is going away: stop ticking, but leave the caption and the
    // controls as they are and sound nothing.
    void Shutdown();

    bool IsRunning() const { return m_nRunning != 0; }
    int TickCount() const { return m_nTickCount; }
    int Period() const { return m_nPeriod; }
    int Phase() const { return m_nPhase; }
    const std::string& SoundPath() const { return m_strSoundPath; }

    // The set-time display's text for a slider position ("90秒" at 3),
    // brought into range as SetPosition() brings it.
    static std::string PeriodText(int position);

    static constexpr int kMinPosition = 1;
    static constexpr int kMaxPosition = 20;
    static constexpr int kSecondsPerStep = 30;
    static constexpr int kDefaultPosition = 3;

private:
    void StopSequence();
    void Alert();

    MagFeedView& m_view;

    std::int32_t m_nRunning = 0;
    std::int32_t m_nTickCount = 0;
    std::int32_t m_nPeriod = kDefaultPosition * kSecondsPerStep;
    std::int32_t m_nPhase = 0;
    std::string m_strSoundPath;
};

} // namespace talvenik
