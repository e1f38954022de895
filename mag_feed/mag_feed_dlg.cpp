// SPDX-License-Identifier: MIT
#include "mag_feed/mag_feed_dlg.h"

#include "platform/accessible_controls.h"
#include "platform/desktop_notification.h"
#include "platform/sound.h"
#include "platform/static_text.h"
#include "platform/text_cp932.h"
#include "platform/track_bar.h"
#include "platform/wav_file_dialog.h"
#include "resources/mag_feed_dialog_ids.h"
#include "resources/messages.h"
#include "settings/settings.h"

#include <QApplication>
#include <QSlider>

namespace talvenik {

using namespace res::mag_feed_dialog;

CMagFeedDlg::CMagFeedDlg(Settings& settings, DesktopNotification& notification)
    : CMagFeedDlg(settings, notification, kTickInterval) {}

CMagFeedDlg::CMagFeedDlg(Settings& settings, DesktopNotification& notification,
                         std::chrono::milliseconds tickInterval)
    : TemplateDialog(kTemplateId), m_settings(settings), m_notification(notification),
      m_timer(*this), m_tickTimer(kTickTimerId, tickInterval, this) {
    // Every tick counts, whatever its number: this window owns no other timer.
    connect(&m_tickTimer, &IntervalTimer::tick, this, [this](int) { OnTimer(); });
    connect(&m_notification, &DesktopNotification::activated, this,
            &CMagFeedDlg::OnNotificationClicked);
    OnInitDialog();
}

CMagFeedDlg::~CMagFeedDlg() {
    if (!m_bDestroyed)
        OnDestroy();
}

void CMagFeedDlg::OnInitDialog() {
    if (auto* slider = itemAs<QSlider>(kIntervalSlider)) {
        slider->setRange(MagFeedTimer::kMinPosition, MagFeedTimer::kMaxPosition);
        // A click beside the thumb or a Page key moves one step of 30 seconds.
        slider->setPageStep(1);
        slider->setSingleStep(1);
        slider->setValue(MagFeedTimer::kDefaultPosition);
    }
    DescribeForScreenReaders();
    m_timer.SetPosition(MagFeedTimer::kDefaultPosition);
    setCheckState(kSkipBox, 0);
    m_timer.Reset();
    // The box has two states: any stored value but 0 shows it checked, and the
    // timer reads the box, so what it repeats on is what the user sees.
    setCheckState(kRepeatBox, m_settings.timerLoop() ? 1 : 0);
}

void CMagFeedDlg::DescribeForScreenReaders() {
    // The slider is the interval, read as the set-time display shows it,
    // not as the step it stands at.
    if (auto* slider = itemAs<TrackBar>(kIntervalSlider)) {
        slider->setAccessibleName(FromUtf8(msg::kReadIntervalSlider));
        slider->setReadout(MagFeedTimer::kSecondsPerStep, [](int position) {
            return FromUtf8(MagFeedTimer::PeriodText(position));
        });
    }
    // The displays read under the captions beside them, so that each
    // second and each move is heard as a new value of the same thing.
    if (auto* elapsed = itemAs<StaticText>(kElapsedDisplay))
        elapsed->setAccessibleCaption(FromUtf8(msg::kReadElapsed));
    if (auto* period = itemAs<StaticText>(kPeriodDisplay))
        period->setAccessibleCaption(FromUtf8(msg::kReadPeriod));
}

void CMagFeedDlg::done(int result) {
    TemplateDialog::done(result);
    if (!m_bDestroyed)
        OnDestroy();
}

void CMagFeedDlg::OnDestroy() {
    m_bDestroyed = true;
    m_timer.Shutdown();
    m_settings.setTimerLoop(isRepeatChecked());
}

void CMagFeedDlg::handleCommand(int id) {
    switch (id) {
    case kStartStopButton:
        OnStartStop();
        return;
    case kSoundButton:
        OnChooseSound();
        return;
    default:
        TemplateDialog::handleCommand(id);
        return;
    }
}

void CMagFeedDlg::handleSliderChange(int id, int position) {
    if (id == kIntervalSlider)
        m_timer.SetPosition(position);
}

void CMagFeedDlg::OnStartStop() {
    m_timer.StartStop(isSkipChecked());
}

void CMagFeedDlg::OnTimer() {
    m_timer.Tick(isSkipChecked(), isRepeatChecked());
}

void CMagFeedDlg::OnChooseSound() {
    // Ticks go on while the chooser is open; an alarm meanwhile uses the old sound.
    if (const std::optional<QString> path = ChooseWavFile(this))
        m_timer.SetSoundPath(path->toStdString());
}

bool CMagFeedDlg::isSkipChecked() const {
    return checkState(kSkipBox) == 1;
}

bool CMagFeedDlg::isRepeatChecked() const {
    return checkState(kRepeatBox) == 1;
}

void CMagFeedDlg::SetCaption(const std::string& text) {
    setWindowTitle(FromUtf8(text));
}

void CMagFeedDlg::EnableSettings(bool enable) {
    for (int id : {kIntervalSlider, kShortestIntervalLabel, kLongestIntervalLabel, kSkipBox})
        enableItem(id, enable);
}

void CMagFeedDlg::SetElapsedText(const std::string& text) {
    setItemText(kElapsedDisplay, FromUtf8(text));
}

void CMagFeedDlg::SetPeriodText(const std::string& text) {
    setItemText(kPeriodDisplay, FromUtf8(text));
}

void CMagFeedDlg::StartTicking() {
    m_tickTimer.start();
}

void CMagFeedDlg::StopTicking() {
    m_tickTimer.stop();
}

void CMagFeedDlg::PlaySoundFile(const std::string& path) {
    PlaySoundFileAsync(FromUtf8(path));
}

void CMagFeedDlg::Beep() {
    // The system bell is muted or missing on most desktops: an alarm that
    // rang it seemed to sound and was silent.
    PlayChimeAsync();
}

void CMagFeedDlg::AnnounceAlarm(const std::string& text) {
    m_notification.show(FromUtf8(msg::kMagFeedNoticeTitle), FromUtf8(text));
    // A screen reader reads the caption out, which says what the alarm left:
    // running on, or stopped.
    AnnounceAlert(*this);
    // The player has turned to another window (the game): the timer asks the
    // desktop for attention until the player comes back to it.
    if (!QApplication::activeWindow())
        QApplication::alert(this);
}

void CMagFeedDlg::OnNotificationClicked() {
    if (m_bDestroyed)
        return;
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

} // namespace talvenik
