// SPDX-License-Identifier: MIT
#include "mag_feed/mag_feed_dlg.h"

#include "app/section_id_app.h"
#include "platform/accessible_controls.h"
#include "platform/sound.h"
#include "platform/static_text.h"
#include "platform/text_cp932.h"
#include "platform/track_bar.h"
#include "platform/wav_file_dialog.h"
#include "resources/messages.h"

#include <QSlider>

namespace talvenik {

namespace {

constexpr int kSlider = 1024;
constexpr int kStartStopButton = 1025;
constexpr int kRepeatBox = 1026;
constexpr int kMinLabel = 1027;
constexpr int kMaxLabel = 1028;
constexpr int kElapsedDisplay = 1030;
constexpr int kPeriodDisplay = 1031;
constexpr int kSoundButton = 1038;
constexpr int kSkipBox = 1074;

constexpr char kSection[] = "TALVENIK";
constexpr char kRepeatKey[] = "TIMERLOOP";

} // namespace

CMagFeedDlg::CMagFeedDlg() : CMagFeedDlg(kTickInterval) {}

CMagFeedDlg::CMagFeedDlg(std::chrono::milliseconds tickInterval)
    : TemplateDialog(kTemplateId), m_timer(*this), m_tickTimer(kTickTimerId, tickInterval, this) {
    // Every tick counts, whatever its number: this window owns no other timer.
    connect(&m_tickTimer, &IntervalTimer::tick, this, [this](int) { OnTimer(); });
    OnInitDialog();
}

CMagFeedDlg::~CMagFeedDlg() {
    if (!m_bDestroyed)
        OnDestroy();
}

void CMagFeedDlg::OnInitDialog() {
    if (auto* slider = itemAs<QSlider>(kSlider)) {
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
    const CSectionIdApp* app = TheApp();
    const unsigned int repeat = app ? app->GetProfileInt(kSection, kRepeatKey, 0) : 0;
    setCheckState(kRepeatBox, repeat != 0 ? 1 : 0);
}

void CMagFeedDlg::DescribeForScreenReaders() {
    // The slider is the interval, read as the set-time display shows it,
    // not as the step it stands at.
    if (auto* slider = itemAs<TrackBar>(kSlider)) {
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
    if (CSectionIdApp* app = TheApp())
        app->WriteProfileInt(kSection, kRepeatKey, checkState(kRepeatBox));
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
    if (id == kSlider)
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
    for (int id : {kSlider, kMinLabel, kMaxLabel, kSkipBox})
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
    // The caption says what the alarm left: running on, or stopped.
    AnnounceAlert(*this);
}

void CMagFeedDlg::Beep() {
    talvenik::Beep();
    AnnounceAlert(*this);
}

} // namespace talvenik
