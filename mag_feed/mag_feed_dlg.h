// SPDX-License-Identifier: MIT
#pragma once

#include "mag_feed/mag_feed_timer.h"
#include "mag_feed/mag_feed_view.h"
#include "platform/interval_timer.h"
#include "platform/template_dialog.h"

#include <chrono>

namespace talvenik {

// The mag feed timer's window (dialog 133). It turns clicks, slider moves and
// timer ticks into calls on its MagFeedTimer and carries out what the timer
// asks for through MagFeedView. The main window opens it as
//     CMagFeedDlg dlg;
//     dlg.exec();
// Only the repeat box outlives it, in TALVENIK.INI under TIMERLOOP; the
// interval, the skip box and the sound start from their defaults each time.
// An object serves one opening: closing it stops the timer and stores the
// repeat box.
class CMagFeedDlg : public TemplateDialog, public MagFeedView {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 133;
    static constexpr int kTickTimerId = 387852;
    static constexpr std::chrono::milliseconds kTickInterval{1000};

    CMagFeedDlg();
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

protected:
    // The same window on a shorter tick, so that tests and measurements can
    // run the real tick path without waiting real seconds.
    explicit CMagFeedDlg(std::chrono::milliseconds tickInterval);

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
    bool isSkipChecked() const;
    bool isRepeatChecked() const;

    MagFeedTimer m_timer;
    IntervalTimer m_tickTimer;
    bool m_bDestroyed = false;
};

} // namespace talvenik
