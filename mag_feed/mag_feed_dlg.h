// SPDX-License-Identifier: MIT
#pragma once

#include "mag_feed/mag_feed_timer.h"
#include "mag_feed/mag_feed_view.h"
#include "platform/interval_timer.h"
#include "platform/template_dialog.h"
#include "resources/mag_feed_dialog_ids.h"

#include <chrono>

namespace talvenik {

class DesktopNotification;
class Settings;

// The mag feed timer's window. It turns clicks, slider moves and
// timer ticks into calls on its MagFeedTimer and carries out what the timer
// asks for through MagFeedView. The main window opens it with the settings
// and the desktop notification it was given:
//     CMagFeedDlg dlg(settings, notification);
//     dlg.exec();
// Only the repeat box outlives it, in those settings (Settings::timerLoop());
// the interval, the skip box and the sound start from their defaults each
// time.
// An object serves one opening: closing it stops the timer and stores the
// repeat box.
class CMagFeedDlg : public TemplateDialog, public MagFeedView {
    Q_OBJECT
public:
    static constexpr int kTemplateId = res::mag_feed_dialog::kTemplateId;
    static constexpr int kTickTimerId = 387852;
    static constexpr std::chrono::milliseconds kTickInterval{1000};

    // The settings and the notification must outlive the dialog. The
    // notification tells of the alarm outside the window; a click on it
    // brings the dialog back.
    CMagFeedDlg(Settings& settings, DesktopNotification& notification);
    ~CMagFeedDlg() override;

    void done(int result) override;

    // MagFeedView
    void SetCaption(const std::string& text) override;
    void EnableSettings(bool enable) override;
    void SetElapsedText(const std::string& text) override;
    void SetPeriodText(const std::string& text) override;
    void StartTicking() override;
    void StopTicking() override;
    void PlaySoundFile(const std::string& path) override;
    void Beep() override;
    void AnnounceAlarm(const std::string& text) override;

protected:
    // The same window on a shorter tick, so that tests and measurements can
    // run the real tick path without waiting real seconds.
    CMagFeedDlg(Settings& settings, DesktopNotification& notification,
                std::chrono::milliseconds tickInterval);

    void handleCommand(int id) override;
    void handleSliderChange(int id, int position) override;

    // What one tick of the interval timer does.
    void OnTimer();

    bool isTicking() const { return m_tickTimer.isActive(); }
    const MagFeedTimer& timer() const { return m_timer; }

private:
    void OnInitDialog();
    // Names and readings for screen readers.
    void DescribeForScreenReaders();
    void OnStartStop();
    void OnChooseSound();
    void OnDestroy();
    void OnNotificationClicked();
    bool isSkipChecked() const;
    bool isRepeatChecked() const;

    Settings& m_settings;
    DesktopNotification& m_notification;
    MagFeedTimer m_timer;
    IntervalTimer m_tickTimer;
    bool m_bDestroyed = false;
};

} // namespace talvenik
