// SPDX-License-Identifier: MIT
// The alarm's desktop notification, sent by the real timer window through
// the program's notification to a fake notification service on a session bus
// of the test's own.
#include "mag_feed/mag_feed_dlg.h"

#include "platform/desktop_notification.h"
#include "program/alarm_notification.h"
#include "resources/mag_feed_dialog_ids.h"
#include "settings/settings.h"
#include "tests/mag_feed/private_bus.h"

#include <QApplication>
#include <QFile>
#include <QSlider>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace talvenik {
namespace {

using namespace res::mag_feed_dialog;

constexpr int kCallTimeoutMs = 30000;

// The real window; its ticks come from the test, one call at a time.
class TestMagFeedDlg : public CMagFeedDlg {
public:
    TestMagFeedDlg(Settings& settings, DesktopNotification& notification)
        : CMagFeedDlg(settings, notification, kTickInterval) {}

    using CMagFeedDlg::isTicking;
    void click(int id) { QTest::mouseClick(item(id), Qt::LeftButton); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            OnTimer();
    }
    // Started at 30 seconds: the alarm falls on tick 29, then every 30.
    void startAtThirtySeconds(bool repeat) {
        itemAs<QSlider>(kIntervalSlider)->setValue(1);
        if (repeat)
            click(kRepeatBox);
        click(kStartStopButton);
    }
};

// The Icon of the desktop entry that the package installs.
QString DesktopEntryIcon() {
    QFile entry(QStringLiteral(TALVENIK_SOURCE_DIR "/desktop/example.talvenik.Talvenik.desktop"));
    if (!entry.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith("Icon="))
            return QString::fromUtf8(line.mid(5).trimmed());
    }
    return QString();
}

class MagFeedNoticeTest : public ::testing::Test {
protected:
    // One bus for the test program, named before any notification looks
    // for one.
    static void SetUpTestSuite() {
        s_bus = new PrivateNotificationBus;
        if (s_bus->isValid())
            qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(s_bus->address()));
    }
    static void TearDownTestSuite() {
        delete s_bus;
        s_bus = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_bus->isValid()) << s_bus->error(); }

    static std::optional<NotifyCall> nextCall() { return s_bus->nextCall(kCallTimeoutMs); }
    static PrivateNotificationBus& bus() { return *s_bus; }

    // Each test's window is handed the program's notification, as the
    // program hands it, and no settings file.
    Settings m_settings{nullptr};
    const std::unique_ptr<DesktopNotification> m_notification = MakeAlarmNotification();

private:
    static PrivateNotificationBus* s_bus;
};

PrivateNotificationBus* MagFeedNoticeTest::s_bus = nullptr;

TEST_F(MagFeedNoticeTest, TheAlarmIsAnnouncedWithItsPeriod) {
    TestMagFeedDlg dlg(m_settings, *m_notification);
    dlg.show();
    dlg.startAtThirtySeconds(false);
    dlg.ticks(28);
    dlg.ticks(1);
    const std::optional<NotifyCall> call = nextCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->app, "TALVENIK");
    EXPECT_EQ(call->replaces, 0u);
    EXPECT_EQ(call->summary, "マグエサ");
    EXPECT_EQ(call->body, "30秒が経ちました");
    const QString icon = DesktopEntryIcon();
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_EQ(call->icon, icon);
    EXPECT_EQ(call->hints.value("desktop-entry"), icon);
    ASSERT_GE(call->actions.size(), 2);
    EXPECT_EQ(call->actions[0], "default");
    EXPECT_EQ(call->timeout, -1);
    EXPECT_FALSE(dlg.isTicking());
}

TEST_F(MagFeedNoticeTest, WithRepeatEachAlarmReplacesTheLastNotification) {
    TestMagFeedDlg dlg(m_settings, *m_notification);
    dlg.show();
    dlg.startAtThirtySeconds(true);
    dlg.ticks(29);
    const std::optional<NotifyCall> first = nextCall();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->replaces, 0u);
    for (int alarm = 2; alarm <= 3; ++alarm) {
        SCOPED_TRACE(alarm);
        dlg.ticks(29);
        dlg.ticks(1);
        const std::optional<NotifyCall> next = nextCall();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->replaces, first->number);
        EXPECT_EQ(next->body, "30秒が経ちました");
    }
    EXPECT_TRUE(dlg.isTicking());

    // Closed by the player: the next alarm is shown anew.
    ASSERT_TRUE(bus().close(first->number));
    QTest::qWait(200); // the signal's way back through the bus
    dlg.ticks(30);
    const std::optional<NotifyCall> anew = nextCall();
    ASSERT_TRUE(anew);
    EXPECT_EQ(anew->replaces, 0u);
}

TEST_F(MagFeedNoticeTest, AClickOnTheNotificationBringsTheTimerBack) {
    TestMagFeedDlg dlg(m_settings, *m_notification);
    dlg.show();
    // The player turns to another window: the game.
    QWidget game;
    game.show();
    game.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&game));
    dlg.startAtThirtySeconds(false);
    dlg.ticks(29);
    const std::optional<NotifyCall> call = nextCall();
    ASSERT_TRUE(call);

    // Another notification's click, or another of its actions, is not this one.
    ASSERT_TRUE(bus().invoke(call->number + 100, QStringLiteral("default")));
    ASSERT_TRUE(bus().invoke(call->number, QStringLiteral("other")));
    QTest::qWait(300);
    EXPECT_TRUE(game.isActiveWindow());

    ASSERT_TRUE(bus().invoke(call->number, QStringLiteral("default")));
    EXPECT_TRUE(QTest::qWaitFor([&dlg] { return dlg.isActiveWindow(); }, kCallTimeoutMs));
}

} // namespace
} // namespace talvenik
