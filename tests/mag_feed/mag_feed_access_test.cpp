// SPDX-License-Identifier: MIT
// The mag feed timer as a screen reader reads it: the interval slider by its
// name and the period it stands for, the two displays under their captions.
#include "mag_feed/mag_feed_dlg.h"

#include "platform/desktop_notification.h"
#include "platform/static_text.h"
#include "resources/mag_feed_dialog_ids.h"
#include "settings/settings.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace talvenik {
namespace {

using namespace res::mag_feed_dialog;

class TickingMagFeedDlg : public CMagFeedDlg {
public:
    TickingMagFeedDlg(Settings& settings, DesktopNotification& notification)
        : CMagFeedDlg(settings, notification) {}
    void tick() { OnTimer(); }
};

// Settings over a folder of the test's own.
class MagFeedAccess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QTemporaryDir m_dir;
    Settings m_settings{SettingsFolder::Open(m_dir.path())};
    // The tests run without a session bus: it shows nothing.
    DesktopNotification m_notification{QString(), QString(), QString()};
};

QAccessibleInterface* Accessible(const CMagFeedDlg& dlg, int id) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(dlg.item(id));
    EXPECT_NE(iface, nullptr) << id;
    return iface;
}

TEST_F(MagFeedAccess, TheSliderReadsAsTheIntervalItSets) {
    TickingMagFeedDlg dlg(m_settings, m_notification);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QAccessibleInterface* slider = Accessible(dlg, kIntervalSlider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("マグエサの間隔"));
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("90秒"));
    ASSERT_NE(slider->valueInterface(), nullptr);
    // In seconds, not in steps: 30 to 600 by 30.
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 90);
    EXPECT_EQ(slider->valueInterface()->minimumValue().toInt(), 30);
    EXPECT_EQ(slider->valueInterface()->maximumValue().toInt(), 600);
    EXPECT_EQ(slider->valueInterface()->minimumStepSize().toInt(), 30);

    // Every move, by key or by a click beside the thumb, reads as display 1031 shows it.
    auto* bar = dlg.itemAs<QSlider>(kIntervalSlider);
    bar->setFocus();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End,
                              Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Home}) {
        QTest::keyClick(bar, key);
        EXPECT_EQ(slider->text(QAccessible::Value), dlg.itemText(kPeriodDisplay)) << key;
        EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), bar->value() * 30) << key;
    }
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("30秒"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, bar->height() / 2));
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("60秒"));
    EXPECT_EQ(dlg.itemText(kPeriodDisplay), QStringLiteral("60秒"));

    // Set by the screen reader, in seconds: the period follows as it does a move.
    slider->valueInterface()->setCurrentValue(300);
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(dlg.itemText(kPeriodDisplay), QStringLiteral("300秒"));
}

TEST_F(MagFeedAccess, TheDisplaysReadUnderTheirCaptions) {
    TickingMagFeedDlg dlg(m_settings, m_notification);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The captions are the statics the window shows beside the displays.
    QStringList shown;
    for (const StaticText* s : dlg.findChildren<StaticText*>())
        shown << s->text();
    for (const char* caption : {"経過時間（秒）", "現在の設定時間"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(caption))) << caption;

    QAccessibleInterface* elapsed = Accessible(dlg, kElapsedDisplay);
    QAccessibleInterface* period = Accessible(dlg, kPeriodDisplay);
    ASSERT_NE(elapsed, nullptr);
    ASSERT_NE(period, nullptr);
    const auto expect = [](QAccessibleInterface* iface, const char* name, const char* value) {
        EXPECT_EQ(iface->role(), QAccessible::StaticText) << name;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(name));
        EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(value)) << name;
        EXPECT_EQ(iface->text(QAccessible::Value), QString::fromUtf8(value)) << name;
    };
    expect(elapsed, "経過時間（秒）", "-");
    expect(period, "現在の設定時間", "90秒");
    QTest::mouseClick(dlg.item(kStartStopButton), Qt::LeftButton);
    expect(elapsed, "経過時間（秒）", "1sec");
    // The slider is disabled while running, and says so.
    EXPECT_TRUE(Accessible(dlg, kIntervalSlider)->state().disabled);
    dlg.tick();
    dlg.tick();
    expect(elapsed, "経過時間（秒）", "3sec");
    QTest::mouseClick(dlg.item(kStartStopButton), Qt::LeftButton);
    expect(elapsed, "経過時間（秒）", "-");
    EXPECT_FALSE(Accessible(dlg, kIntervalSlider)->state().disabled);
}

} // namespace
} // namespace talvenik
