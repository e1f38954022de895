// SPDX-License-Identifier: MIT
#include "mag_feed/mag_feed_timer.h"

#include "resources/messages.h"

#include <algorithm>
#include <utility>

namespace talvenik {

namespace {
constexpr const char* kIdleElapsedText = "-";
} // namespace

MagFeedTimer::MagFeedTimer(MagFeedView& view) : m_view(view) {}

void MagFeedTimer::Reset() {
    m_nRunning = 0;
    m_nTickCount = 0;
    m_nPhase = 0;
    m_strSoundPath.clear();
}

std::string MagFeedTimer::PeriodText(int position) {
    const int period = std::clamp(position, kMinPosition, kMaxPosition) * kSecondsPerStep;
    return std::to_string(period).append(msg::kSecondsSuffix);
}

void MagFeedTimer::SetPosition(int position) {
    position = std::clamp(position, kMinPosition, kMaxPosition);
    m_nPeriod = position * kSecondsPerStep;
    m_view.SetPeriodText(PeriodText(position));
}

void MagFeedTimer::StartStop(bool skip) {
    if (m_nRunning == 0) {
        // The tick count is already 0: every way into idle leaves it there.
        m_nRunning = 1;
        m_view.EnableSettings(false);
        m_view.SetCaption(std::string(msg::kMagFeedRunning));
        m_view.StartTicking();
        if (!skip)
            m_view.SetElapsedText(std::string("1").append(msg::kElapsedSuffix));
        return;
    }
    m_nRunning = 0;
    m_view.EnableSettings(true);
    m_view.SetCaption(std::string(msg::kMagFeedStopped));
    StopSequence();
}

void MagFeedTimer::Tick(bool skip, bool repeat) {
    if (m_nRunning == 0)
        return;
    ++m_nTickCount;
    if (!skip)
        m_view.SetElapsedText(std::to_string(m_nTickCount + 1).append(msg::kElapsedSuffix));
    m_nPhase = m_nTickCount % m_nPeriod + 1;
    if (m_nPhase != m_nPeriod)
        return;
    if (!repeat) {
        // Everything is back to idle before the alert sounds.
        m_nRunning = 0;
        m_view.EnableSettings(true);
        m_view.SetCaption(std::string(msg::kMagFeedStopped));
        StopSequence();
    }
    Alert();
}

void MagFeedTimer::SetSoundPath(std::string path) {
    m_strSoundPath = std::move(path);
}

void MagFeedTimer::Shutdown() {
    if (m_nRunning != 0)
        StopSequence();
}

void MagFeedTimer::StopSequence() {
    m_view.StopTicking();
    m_view.SetElapsedText(kIdleElapsedText);
    m_nTickCount = 0;
}

void MagFeedTimer::Alert() {
    if (m_strSoundPath.empty())
        m_view.Beep();
    else
        m_view.PlaySoundFile(m_strSoundPath);
    // A sound alone goes unnoticed behind a full-screen game or on a muted
    // desktop: the alarm is also shown outside the window.
    m_view.AnnounceAlarm(std::to_string(m_nPeriod).append(msg::kMagFeedNoticeSuffix));
}

} // namespace talvenik
