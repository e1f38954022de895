// SPDX-License-Identifier: MIT
#include "mag_feed/mag_feed_dlg.h"

#include "platform/desktop_notification.h"
#include "resources/alarm_chime.h"
#include "resources/mag_feed_dialog_ids.h"
#include "settings/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace talvenik {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

using namespace res::mag_feed_dialog;

// The real window, with the alerts written down as well as sounded and the
// tick handler and timer state within the tests' reach.
class TestMagFeedDlg : public CMagFeedDlg {
public:
    // Tests built this way don't wait for time to pass: they call ticks() to run the handler as
    // often as they need.
    TestMagFeedDlg(Settings& settings, DesktopNotification& notification)
        : CMagFeedDlg(settings, notification, kTickInterval) {}
    // For tests that let the real timer run. At 5 ms a tick, the shortest period reaches its alarm
    // after 29 ticks, about 145 ms.
    TestMagFeedDlg(Settings& settings, DesktopNotification& notification,
                   std::chrono::milliseconds interval)
        : CMagFeedDlg(settings, notification, interval) {}

    // `what` is "Beep", or "Play " and the path. The count beside it tells whether the run had
    // already been stopped when the alert came: 0 after a stop, 29 for a first alarm at 30 seconds
    // that repeats.
    struct Alert {
        std::string what;
        int tickCount; // the timer's tick count when it sounded
    };
    std::vector<Alert> alerts;

    // Written down before the real alert runs, so the entry and its tick count stand whatever the
    // sound does.
    void Beep() override {
        alerts.push_back({"Beep", timer().TickCount()});
        CMagFeedDlg::Beep();
    }
    // Notes the path as the dialog passed it on, even if the file turns out to be missing or
    // unplayable.
    void PlaySoundFile(const std::string& path) override {
        alerts.push_back({"Play " + path, timer().TickCount()});
        CMagFeedDlg::PlaySoundFile(path);
    }

    using CMagFeedDlg::isTicking;
    using CMagFeedDlg::OnTimer;
    using CMagFeedDlg::timer;

    QSlider* slider() const { return itemAs<QSlider>(kIntervalSlider); }
    void click(int id) { QTest::mouseClick(item(id), Qt::LeftButton); }
    // Runs the handler directly, with no event loop in between. Starting already shows "1sec", so
    // after n ticks the display reads n + 1.
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            OnTimer();
    }
    // Drops the tick counts, so that a test can compare just the kinds of alert and their order.
    std::vector<std::string> alertNames() const {
        std::vector<std::string> names;
        for (const Alert& a : alerts)
            names.push_back(a.what);
        return names;
    }
};

// A tiny, valid WAV file: 10 ms of silence.
void WriteWav(const QString& path) {
    // 80 samples at 8000 a second make the 10 ms.
    const std::vector<std::uint8_t> wav =
        talvenik::res::MonoPcmWav(std::vector<std::int16_t>(80), 8000);
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test goes on without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(wav.data()), static_cast<qint64>(wav.size()));
}

// Every test hands the dialog settings over a folder of its own, with its own
// TALVENIK.INI.
class MagFeedDlgTest : public ::testing::Test {
protected:
    // m_settings has been built over the folder by now. A failure here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_NE(m_settings.file(), nullptr);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A missing file and an empty one both give an empty array, which is how a test sees that
    // nothing has been saved yet.
    QByteArray settingsFile() const {
        QFile file(path("TALVENIK.INI"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces the whole file behind the back of m_settings, so the dialog made next must pick up
    // the new bytes.
    void writeSettings(const QByteArray& bytes) {
        QFile file(path("TALVENIK.INI"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The fallback 7 is neither of the values the box stands for, so a key that was never written
    // can't pass for a saved 0 or 1.
    unsigned int storedRepeat() const {
        return m_settings.file()->getInt("TALVENIK", "TIMERLOOP", 7);
    }

    // True only if all four controls are in the given state. With a mixture it is false for both
    // arguments, so asking for `false` is not the same as negating `true`.
    static bool settingsEnabled(const TestMagFeedDlg& dlg, bool enabled) {
        for (int id : {kIntervalSlider, kShortestIntervalLabel, kLongestIntervalLabel, kSkipBox}) {
            if (dlg.item(id)->isEnabled() != enabled)
                return false;
        }
        return true;
    }
    // Runs `inChooser` once the sound chooser is up; gives up after a while so
    // that a chooser that never came cannot act on a later test's.
    static void whenChooserOpens(std::function<void(QFileDialog&)> inChooser) {
        // Must be armed before the click that opens the chooser: that click does not return until
        // the chooser closes, and this timer fires from the chooser's own event loop. It has no
        // parent and deletes itself when done.
        auto* poll = new QTimer;
        poll->setInterval(10);
        auto waited = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, inChooser, waited] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // Only polls without a visible chooser are counted: 999 of them return here and the
            // 1000th, after about 10 seconds, falls through to give up.
            if ((!chooser || !chooser->isVisible()) && ++*waited < 1000)
                return;
            // Stopped before the callback, which may run an event loop of its own and would
            // otherwise be entered a second time.
            poll->stop();
            poll->deleteLater();
            // After giving up there is no chooser to act on, and the callback is dropped.
            if (chooser && chooser->isVisible())
                inChooser(*chooser);
        });
        poll->start();
    }

    // Declared before m_settings, which opens this folder as it is built. Members go in reverse
    // order, so the folder also outlives the settings.
    QTemporaryDir m_dir;
    Settings m_settings{SettingsFolder::Open(m_dir.path())};
    // The tests run without a session bus: it shows nothing.
    DesktopNotification m_notification{QString(), QString(), QString()};
};

TEST_F(MagFeedDlgTest, OpensWithTheDefaults) {
    TestMagFeedDlg dlg(m_settings, m_notification);
    EXPECT_EQ(dlg.windowTitle(), "マグエサ build ver1.1a");
    QSlider* slider = dlg.slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 20);
    EXPECT_EQ(slider->pageStep(), 1);
    EXPECT_EQ(slider->singleStep(), 1);
    // Each position stands for 30 seconds, so 3 is the 90 seconds checked below.
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(dlg.itemText(kPeriodDisplay), "90秒");
    EXPECT_EQ(dlg.timer().Period(), 90);
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "-");
    EXPECT_EQ(dlg.checkState(kSkipBox), 0);
    EXPECT_EQ(dlg.checkState(kRepeatBox), 0);
    EXPECT_TRUE(settingsEnabled(dlg, true));
    EXPECT_FALSE(dlg.isTicking());
    EXPECT_FALSE(dlg.timer().IsRunning());
    EXPECT_TRUE(dlg.timer().SoundPath().empty());
    EXPECT_TRUE(dlg.isModal());
}

TEST_F(MagFeedDlgTest, SliderFollowsTheKeyboard) {
    TestMagFeedDlg dlg(m_settings, m_notification);
    dlg.show();
    QSlider* slider = dlg.slider();
    slider->setFocus();
    struct Press {
        Qt::Key key;
        int position;
        const char* display;
    };
    // As a trackbar moves: Left, Up and Page Up toward 30
    // seconds, Right, Down and Page Down toward 600.
    const Press presses[] = {
        {Qt::Key_Right, 4, "120秒"}, {Qt::Key_PageDown, 5, "150秒"},
        {Qt::Key_Down, 6, "180秒"},  {Qt::Key_Left, 5, "150秒"},
        {Qt::Key_Up, 4, "120秒"},    {Qt::Key_PageUp, 3, "90秒"},
        {Qt::Key_End, 20, "600秒"},  {Qt::Key_Right, 20, "600秒"},
        {Qt::Key_Down, 20, "600秒"}, {Qt::Key_PageDown, 20, "600秒"},
        {Qt::Key_Home, 1, "30秒"},   {Qt::Key_Left, 1, "30秒"},
        {Qt::Key_Up, 1, "30秒"},     {Qt::Key_PageUp, 1, "30秒"},
    };
    // The presses build on each other: every row starts where the one before left the slider, the
    // first at 3. At 20 and at 1 a further press outward changes nothing.
    for (const Press& p : presses) {
        QTest::keyClick(slider, p.key);
        EXPECT_EQ(slider->value(), p.position) << p.display;
        EXPECT_EQ(dlg.itemText(kPeriodDisplay), QString::fromUtf8(p.display));
        EXPECT_EQ(dlg.timer().Period(), p.position * 30);
    }
}

TEST_F(MagFeedDlgTest, SliderMovesOneStepPerClickBesideTheThumb) {
    TestMagFeedDlg dlg(m_settings, m_notification);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QSlider* slider = dlg.slider();
    // Just inside the ends of the slider, at half its height, so that the clicks land on the
    // groove and not on the thumb.
    const QPoint right(slider->width() - 2, slider->height() / 2);
    const QPoint left(1, slider->height() / 2);
    QTest::mouseClick(slider, Qt::LeftButton, {}, right);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(dlg.itemText(kPeriodDisplay), "120秒");
    QTest::mouseClick(slider, Qt::LeftButton, {}, right);
    EXPECT_EQ(dlg.itemText(kPeriodDisplay), "150秒");
    // Three steps back from position 5: 4, 3, then 2, which is 60 seconds.
    QTest::mouseClick(slider, Qt::LeftButton, {}, left);
    QTest::mouseClick(slider, Qt::LeftButton, {}, left);
    QTest::mouseClick(slider, Qt::LeftButton, {}, left);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(dlg.itemText(kPeriodDisplay), "60秒");
    EXPECT_EQ(dlg.timer().Period(), 60);
}

TEST_F(MagFeedDlgTest, StartAndStop) {
    TestMagFeedDlg dlg(m_settings, m_notification);
    dlg.show();
    // The caption is compared after the start and after the stop: only the window title tells the
    // two states apart.
    const QString buttonText = dlg.itemText(kStartStopButton);

    dlg.click(kStartStopButton);
    EXPECT_EQ(dlg.windowTitle(), "マグエサ動作中");
    // The second under way is counted from the start, so the display reads 1 while the tick count
    // is still 0.
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "1sec");
    EXPECT_TRUE(settingsEnabled(dlg, false));
    for (int id : {kStartStopButton, kRepeatBox, kSoundButton, kCloseButton})
        EXPECT_TRUE(dlg.item(id)->isEnabled()) << id;
    EXPECT_TRUE(dlg.isTicking());
    EXPECT_EQ(dlg.itemText(kStartStopButton), buttonText);

    dlg.ticks(3);
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "4sec");

    dlg.click(kStartStopButton);
    EXPECT_EQ(dlg.windowTitle(), "マグエサ停止");
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "-");
    EXPECT_TRUE(settingsEnabled(dlg, true));
    EXPECT_FALSE(dlg.isTicking());
    EXPECT_EQ(dlg.itemText(kStartStopButton), buttonText);
    // Stopping by hand sounds nothing.
    EXPECT_TRUE(dlg.alerts.empty());

    // A new run counts from the beginning again.
    dlg.click(kStartStopButton);
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "1sec");
    // With the second shown at the start, 88 ticks make 89 of the 90 seconds; the next tick is the
    // alarm.
    dlg.ticks(88);
    EXPECT_TRUE(dlg.alerts.empty());
    dlg.ticks(1);
    EXPECT_THAT(dlg.alertNames(), ElementsAre("Beep"));
    EXPECT_EQ(dlg.windowTitle(), "マグエサ停止");
}

TEST_F(MagFeedDlgTest, TheTimerDeliversTicksUntilTheAlarm) {
    TestMagFeedDlg dlg(m_settings, m_notification, 5ms);
    dlg.show();
    dlg.slider()->setValue(1);
    ASSERT_EQ(dlg.itemText(kPeriodDisplay), "30秒");
    dlg.click(kStartStopButton);
    // The 30 seconds are only a limit for a slow machine; the alarm is due after 29 ticks of 5 ms.
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.alerts.empty(); }, 30000));
    ASSERT_EQ(dlg.alerts.size(), 1u);
    EXPECT_EQ(dlg.alerts[0].what, "Beep");
    EXPECT_FALSE(dlg.isTicking());
    EXPECT_EQ(dlg.windowTitle(), "マグエサ停止");
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "-");
    EXPECT_TRUE(settingsEnabled(dlg, true));
    // Stopped means stopped: nothing more arrives.
    QTest::qWait(100);
    // At 5 ms a tick, the wait above would have room for some twenty more if the timer were still
    // going.
    EXPECT_EQ(dlg.alerts.size(), 1u);
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "-");
}

TEST_F(MagFeedDlgTest, RepeatKeepsTheTimerGoing) {
    TestMagFeedDlg dlg(m_settings, m_notification, 5ms);
    dlg.show();
    dlg.slider()->setValue(1);
    dlg.click(kRepeatBox);
    ASSERT_EQ(dlg.checkState(kRepeatBox), 1);
    dlg.click(kStartStopButton);
    // At least three, not exactly: the run goes on, and more alarms may come before the wait looks
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.alerts.size() >= 3; }, 30000));
    EXPECT_TRUE(dlg.isTicking());
    EXPECT_EQ(dlg.windowTitle(), "マグエサ動作中");
    // The alarm falls on the tick where count + 1 is a multiple of 30. The count is not reset by
    // an alarm, so the next ones come at 59 and 89.
    EXPECT_EQ(dlg.alerts[0].tickCount, 29);
    EXPECT_EQ(dlg.alerts[1].tickCount, 59);
    EXPECT_EQ(dlg.alerts[2].tickCount, 89);
    dlg.click(kStartStopButton);
    EXPECT_FALSE(dlg.isTicking());
}

TEST_F(MagFeedDlgTest, TheBoxesAreReadAtEachTick) {
    TestMagFeedDlg dlg(m_settings, m_notification);
    dlg.show();
    dlg.click(kSkipBox);
    dlg.click(kStartStopButton);
    // With this box checked the elapsed display keeps its dash all through the run.
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "-");
    dlg.ticks(88);
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "-");
    // Checked during the run: the alarm on this tick repeats.
    dlg.click(kRepeatBox);
    dlg.ticks(1);
    EXPECT_THAT(dlg.alertNames(), ElementsAre("Beep"));
    EXPECT_TRUE(dlg.isTicking());
    EXPECT_EQ(dlg.windowTitle(), "マグエサ動作中");
    // Cleared again: the next alarm stops.
    dlg.click(kRepeatBox);
    // Only the first alarm comes after 89 ticks. From there a full 90 are needed, from count 89 to
    // 179, so these 89 must stay silent.
    dlg.ticks(89);
    EXPECT_TRUE(dlg.isTicking());
    dlg.ticks(1);
    EXPECT_THAT(dlg.alertNames(), ElementsAre("Beep", "Beep"));
    EXPECT_FALSE(dlg.isTicking());
    EXPECT_EQ(dlg.alerts[1].tickCount, 0); // after the stop
}

TEST_F(MagFeedDlgTest, ClosingWhileRunningStopsWithoutAnAlert) {
    TestMagFeedDlg dlg(m_settings, m_notification);
    dlg.show();
    dlg.click(kRepeatBox);
    dlg.click(kStartStopButton);
    dlg.ticks(10);
    dlg.click(kCloseButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.isTicking());
    EXPECT_TRUE(dlg.alerts.empty());
    // Closing puts the elapsed display back but leaves the title of the running timer, unlike a
    // stop by the button.
    EXPECT_EQ(dlg.windowTitle(), "マグエサ動作中");
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "-");
    EXPECT_EQ(storedRepeat(), 1u);
}

TEST_F(MagFeedDlgTest, TheRepeatBoxIsSavedAndRestored) {
    EXPECT_EQ(settingsFile(), QByteArray());
    {
        // The plain dialog, run through exec() as a modal window.
        CMagFeedDlg dlg(m_settings, m_notification);
        EXPECT_EQ(dlg.checkState(kRepeatBox), 0);
        // Queued beforehand because exec() blocks: the clicks run inside its event loop, and the
        // one on the close button ends it.
        QTimer::singleShot(0, &dlg, [&dlg] {
            QTest::mouseClick(dlg.item(kRepeatBox), Qt::LeftButton);
            QTest::mouseClick(dlg.item(kCloseButton), Qt::LeftButton);
        });
        dlg.exec();
    }
    EXPECT_TRUE(settingsFile().contains("TIMERLOOP=1"));
    {
        TestMagFeedDlg dlg(m_settings, m_notification);
        EXPECT_EQ(dlg.checkState(kRepeatBox), 1);
        dlg.click(kRepeatBox);
        // Going without a close still saves, when the object goes.
    }
    EXPECT_EQ(storedRepeat(), 0u);
    EXPECT_TRUE(settingsFile().contains("TIMERLOOP=0"));
    {
        TestMagFeedDlg dlg(m_settings, m_notification);
        EXPECT_EQ(dlg.checkState(kRepeatBox), 0);
    }
}

TEST_F(MagFeedDlgTest, StoredValuesOtherThanOneShowAsTheyRepeat) {
    struct Stored {
        const char* line;
        int shown;
    };
    // Any number other than 0 shows as checked, the negative one included. An empty value or a
    // missing key shows as cleared.
    const Stored cases[] = {{"TIMERLOOP=0", 0},  {"TIMERLOOP=1", 1}, {"TIMERLOOP=2", 1},
                            {"TIMERLOOP=-1", 1}, {"TIMERLOOP=", 0},  {"NAME=abc", 0}};
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.line);
        writeSettings(QByteArray("[TALVENIK]\r\n") + c.line + "\r\n");
        TestMagFeedDlg dlg(m_settings, m_notification);
        EXPECT_EQ(dlg.checkState(kRepeatBox), c.shown);
        dlg.slider()->setValue(1);
        dlg.click(kStartStopButton);
        dlg.ticks(29);
        ASSERT_EQ(dlg.alerts.size(), 1u);
        // What the box shows is what the alarm did.
        EXPECT_EQ(dlg.isTicking(), c.shown == 1);
        // Ends the runs that repeat, and saves the box rather than the old number: a stored 2
        // comes back as 1, and the case without the key now has a 0.
        dlg.done(0);
        EXPECT_EQ(storedRepeat(), static_cast<unsigned>(c.shown));
    }
}

TEST_F(MagFeedDlgTest, TheChosenSoundIsForgottenOnReopening) {
    const QString wav = path("ベル.wav");
    WriteWav(wav);
    {
        TestMagFeedDlg dlg(m_settings, m_notification);
        dlg.show();
        whenChooserOpens([wav](QFileDialog& chooser) {
            chooser.selectFile(wav);
            // QFileDialog makes accept() protected, while QDialog has it public. The call is
            // virtual, so the chooser's own version still runs.
            static_cast<QDialog&>(chooser).accept();
        });
        dlg.click(kSoundButton);
        EXPECT_EQ(dlg.timer().SoundPath(), wav.toStdString());
        dlg.slider()->setValue(1);
        dlg.click(kStartStopButton);
        dlg.ticks(29);
        EXPECT_THAT(dlg.alertNames(), ElementsAre("Play " + wav.toStdString()));

        // Cancelling keeps the sound.
        whenChooserOpens([](QFileDialog& chooser) { chooser.reject(); });
        dlg.click(kSoundButton);
        EXPECT_EQ(dlg.timer().SoundPath(), wav.toStdString());
        // Changed so that the reopened dialog can show that this box, like the slider and the
        // sound, is not kept.
        dlg.click(kSkipBox);
        dlg.click(kCloseButton);
    }
    TestMagFeedDlg dlg(m_settings, m_notification);
    EXPECT_TRUE(dlg.timer().SoundPath().empty());
    EXPECT_EQ(dlg.slider()->value(), 3);
    EXPECT_EQ(dlg.checkState(kSkipBox), 0);
    // Back at 90 seconds, so the alarm takes 89 ticks, and without a chosen file it is a beep
    // again.
    dlg.click(kStartStopButton);
    dlg.ticks(89);
    EXPECT_THAT(dlg.alertNames(), ElementsAre("Beep"));
}

TEST_F(MagFeedDlgTest, TheChooserOffersOnlyWavFiles) {
    TestMagFeedDlg dlg(m_settings, m_notification);
    dlg.show();
    QStringList filters;
    // Starts as a mode the test does not expect, so the check below also fails if the callback
    // never ran.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    whenChooserOpens([&filters, &mode](QFileDialog& chooser) {
        filters = chooser.nameFilters();
        mode = chooser.fileMode();
        chooser.reject();
    });
    dlg.click(kSoundButton);
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters[0].startsWith("WAVファイル（*.wav）"));
    EXPECT_TRUE(filters[0].endsWith("(*.wav)"));
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_TRUE(dlg.timer().SoundPath().empty());
}

TEST_F(MagFeedDlgTest, TicksGoOnWhileTheChooserIsOpen) {
    const QString wav = path("a.wav");
    WriteWav(wav);
    TestMagFeedDlg dlg(m_settings, m_notification, 5ms);
    dlg.show();
    dlg.slider()->setValue(1);
    dlg.click(kStartStopButton);
    bool stoppedUnderneath = false;
    whenChooserOpens([&dlg, &stoppedUnderneath, wav](QFileDialog& chooser) {
        // Chosen at once (the chooser takes a choice made in code only before
        // its folder has loaded), confirmed after the alarm that falls due
        // with the chooser still open and stops the run.
        chooser.selectFile(wav);
        // Waits inside the chooser's event loop, where the dialog's ticks keep arriving. The
        // visibility is read after the stop, to prove that the alarm did not close the chooser.
        stoppedUnderneath =
            QTest::qWaitFor([&dlg] { return !dlg.isTicking(); }, 30000) && chooser.isVisible();
        static_cast<QDialog&>(chooser).accept();
    });
    // Returns once the chooser has closed, so the locals the callback holds by reference are still
    // there when it uses them.
    dlg.click(kSoundButton);
    EXPECT_TRUE(stoppedUnderneath);
    // That alarm used the sound as it was; the choice counts from now on.
    EXPECT_THAT(dlg.alertNames(), ElementsAre("Beep"));
    EXPECT_EQ(dlg.timer().SoundPath(), wav.toStdString());
    EXPECT_EQ(dlg.windowTitle(), "マグエサ停止");
}

// It plays the chime instead (heard in mag_feed_sound_process_test).
TEST_F(MagFeedDlgTest, AFileThatCannotBePlayedKeepsTheTimerGoing) {
    const QString bogus = path("not-a-sound.wav");
    {
        // In a scope of its own, so that the text is written out and the file closed before the
        // chooser picks it.
        QFile file(bogus);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no wave file");
    }
    TestMagFeedDlg dlg(m_settings, m_notification);
    dlg.show();
    whenChooserOpens([bogus](QFileDialog& chooser) {
        chooser.selectFile(bogus);
        static_cast<QDialog&>(chooser).accept();
    });
    dlg.click(kSoundButton);
    dlg.slider()->setValue(1);
    dlg.click(kRepeatBox);
    dlg.click(kStartStopButton);
    dlg.ticks(29);
    // The first alarm found a file that is no sound; the second, 30 ticks later, finds no file at
    // all.
    QFile::remove(bogus);
    dlg.ticks(30);
    EXPECT_EQ(dlg.alerts.size(), 2u);
    EXPECT_TRUE(dlg.isTicking());
    // 29 and 30 ticks make a count of 59, shown as one more: neither alarm stopped the run or set
    // it back.
    EXPECT_EQ(dlg.itemText(kElapsedDisplay), "60sec");
}

} // namespace
} // namespace talvenik
