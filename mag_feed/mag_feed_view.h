// SPDX-License-Identifier: MIT
#pragma once

// The mag feed timer in two pieces: MagFeedTimer (mag_feed_timer.h) holds all
// of the timing logic and knows no window; it asks for everything the user
// sees or hears through MagFeedView, which the dialog (mag_feed_dlg.h)
// implements and a test can record. The dialog feeds the timer with button
// clicks, slider moves and the ticks of its one-second timer.

#include <string>

namespace talvenik {

// What the timer asks of its window. Every call comes on the user-interface
// thread. Texts are UTF-8; the sound path is passed through as the dialog
// gave it to the timer and is never interpreted here.
class MagFeedView {
public:
    virtual ~MagFeedView() = default;

    virtual void SetCaption(const std::string& text) = 0;
    // Slider, its two end labels and the skip box, in that order.
    virtual void EnableSettings(bool enable) = 0;
    virtual void SetElapsedText(const std::string& text) = 0;
    virtual void SetPeriodText(const std::string& text) = 0;
    // A periodic one-second tick, each of which ends up in MagFeedTimer::Tick.
    virtual void StartTicking() = 0;
    virtual void StopTicking() = 0;
    // Starts the file playing in the background and returns at once.
    virtual void PlaySoundFile(const std::string& path) = 0;
    // The alert when no file is chosen.
    virtual void Beep() = 0;
    // Tells the player beyond the window that the alarm fell (a desktop
    // notification, a request for attention); the text says how long it
    // has been, e.g. "90秒が経ちました". Comes right after the sound.
    virtual void AnnounceAlarm(const std::string& text) = 0;

protected:
    MagFeedView() = default;
    MagFeedView(const MagFeedView&) = default;
    MagFeedView& operator=(const MagFeedView&) = default;
};

} // namespace talvenik
