// SPDX-License-Identifier: MIT
// What a listening screen reader is told while the windows change: the
// accessibility events of the real windows on a virtual X server, with the
// desktop's accessibility bus of the test's own turned on as a screen reader
// turns it on. The events are caught before they go out on the bus, with
// what the changed object reads at that moment. Skips, saying why, where the
// X server or the bus cannot start.

#include "mag_feed/mag_feed_dlg.h"
#include "main_window/section_id_dlg.h"
#include "platform/desktop_notification.h"
#include "platform/static_text.h"
#include "resources/mag_feed_dialog_ids.h"
#include "resources/main_dialog_ids.h"
#include "section_id/result_panel.h"
#include "settings/settings.h"
#include "tests/support/accessibility_bus.h"
#include "tests/support/working_folder.h"
#include "tests/support/x_server.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using talvenik::CMagFeedDlg;
using talvenik::CSectionIdDlg;
using talvenik::ResultPanel;
using talvenik::StaticText;
using ::testing::ElementsAre;

std::string g_skipReason; // empty when the events reach the tests

// One event as it was told, with what its object read then.
struct Told {
    QAccessible::Event type;
    QObject* object;
    QString name;
    QString description;
    QString value;
};

std::vector<Told> g_told;

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    g_told.push_back({event->type(), event->object(),
                      iface ? iface->text(QAccessible::Name) : QString(),
                      iface ? iface->text(QAccessible::Description) : QString(),
                      iface ? iface->text(QAccessible::Value) : QString()});
}

std::vector<Told> ToldTo(const QObject* object, QAccessible::Event type) {
    std::vector<Told> found;
    for (const Told& t : g_told) {
        if (t.object == object && t.type == type)
            found.push_back(t);
    }
    return found;
}

class AccessibilityEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!g_skipReason.empty())
            GTEST_SKIP() << g_skipReason;
        ASSERT_TRUE(QAccessible::isActive());
        ASSERT_TRUE(m_folder.isValid());
        g_told.clear();
        QAccessible::installUpdateHandler(Record);
    }
    void TearDown() override { QAccessible::installUpdateHandler(nullptr); }

    WorkingFolder m_folder;
    talvenik::Settings m_settings{talvenik::SettingsFolder::Open(m_folder.path())};
    // The test's session bus has no notification service: it shows nothing.
    talvenik::DesktopNotification m_notification{QString(), QString(), QString()};
};

// The result controls and what they read now, as a screen reader asks.
std::map<int, QString> Readings(const CSectionIdDlg& dlg) {
    std::map<int, QString> readings;
    for (int id = talvenik::res::main_dialog::kSectionIdDisplay;
         id <= talvenik::res::main_dialog::kAppraisalBonusDisplay; ++id) {
        if (QWidget* w = dlg.item(id)) {
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w))
                readings[id] = iface->text(QAccessible::Description);
        }
    }
    return readings;
}

TEST_F(AccessibilityEventsTest, EachKeyTellsEveryResultWhoseReadingChangedOnce) {
    CSectionIdDlg dlg(m_settings, m_notification);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QWidget* name = dlg.item(talvenik::res::main_dialog::kNameField);
    int toldChanges = 0;
    // alice: each letter a new ID; then a d, whose code adds nothing to the
    // sum, so only the length changes; then back.
    const std::vector<Qt::Key> keys = {Qt::Key_A, Qt::Key_L, Qt::Key_I,        Qt::Key_C,
                                       Qt::Key_E, Qt::Key_D, Qt::Key_Backspace};
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(key);
        const std::map<int, QString> before = Readings(dlg);
        g_told.clear();
        QTest::keyClick(name, key);
        const std::map<int, QString> after = Readings(dlg);
        for (const auto& [id, reading] : after) {
            const std::vector<Told> told = ToldTo(dlg.item(id), QAccessible::DescriptionChanged);
            if (reading == before.at(id)) {
                EXPECT_TRUE(told.empty()) << id << " did not change";
                continue;
            }
            ASSERT_EQ(told.size(), 1u) << id << " changed to " << reading.toStdString();
            // Told when it already reads the new value.
            EXPECT_EQ(told.front().description, reading) << id;
            EXPECT_EQ(told.front().value, dlg.itemText(id)) << id;
            ++toldChanges;
        }
    }
    EXPECT_GT(toldChanges, 40) << "most results change with every letter of alice";
    ASSERT_EQ(dlg.itemText(talvenik::res::main_dialog::kSectionIdDisplay),
              QStringLiteral("VIRIDIA"));
    // After the d and the Backspace, only the length was told.
    for (int id = talvenik::res::main_dialog::kSectionIdDisplay;
         id <= talvenik::res::main_dialog::kAppraisalBonusDisplay; ++id) {
        if (id != talvenik::res::main_dialog::kNameSizeDisplay) {
            EXPECT_TRUE(ToldTo(dlg.item(id), QAccessible::DescriptionChanged).empty()) << id;
        }
    }
    EXPECT_EQ(ToldTo(dlg.item(talvenik::res::main_dialog::kNameSizeDisplay),
                     QAccessible::DescriptionChanged)
                  .size(),
              1u);
    dlg.close();
}

TEST_F(AccessibilityEventsTest, ANoteThatChangesAloneIsToldOnceAndNothingElseIs) {
    StaticText label(talvenik::res::kCenter);
    QString note = QStringLiteral("高");
    label.setAccessibleCaption(QStringLiteral("ショット"), [&note] { return note; });
    label.setText(QStringLiteral("11"));
    ASSERT_EQ(ToldTo(&label, QAccessible::DescriptionChanged).size(), 1u);
    g_told.clear();
    label.refreshAccessibleReading();
    label.setText(QStringLiteral("11"));
    EXPECT_TRUE(g_told.empty()) << "nothing changed, nothing told";
    note = QStringLiteral("低");
    label.refreshAccessibleReading();
    const std::vector<Told> told = ToldTo(&label, QAccessible::DescriptionChanged);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().description, QStringLiteral("11 低"));
    EXPECT_EQ(told.front().name, QStringLiteral("ショット"));
    label.refreshAccessibleReading();
    EXPECT_EQ(ToldTo(&label, QAccessible::DescriptionChanged).size(), 1u);
}

// The timer with its tick handler within reach.
class TickingMagFeedDlg : public CMagFeedDlg {
public:
    TickingMagFeedDlg(talvenik::Settings& settings, talvenik::DesktopNotification& notification)
        : CMagFeedDlg(settings, notification) {}
    void tick() { OnTimer(); }
};

using namespace talvenik::res::mag_feed_dialog;

TEST_F(AccessibilityEventsTest, TheTimerTellsEachMoveEachSecondAndTheAlarm) {
    TickingMagFeedDlg dlg(m_settings, m_notification);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* slider = dlg.itemAs<QSlider>(kIntervalSlider);
    slider->setFocus();
    g_told.clear();
    QTest::keyClick(slider, Qt::Key_Right);
    const std::vector<Told> moved = ToldTo(slider, QAccessible::ValueChanged);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.front().value, QStringLiteral("120秒"));
    EXPECT_EQ(moved.front().name, QStringLiteral("マグエサの間隔"));
    const std::vector<Told> shown =
        ToldTo(dlg.item(kPeriodDisplay), QAccessible::DescriptionChanged);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().description, QStringLiteral("120秒"));

    // The shortest period: the alarm on the 29th tick.
    QTest::keyClick(slider, Qt::Key_Home);
    g_told.clear();
    QTest::mouseClick(dlg.item(kStartStopButton), Qt::LeftButton);
    for (int i = 0; i < 28; ++i)
        dlg.tick();
    std::vector<QString> seconds;
    for (const Told& t : ToldTo(dlg.item(kElapsedDisplay), QAccessible::DescriptionChanged))
        seconds.push_back(t.description);
    ASSERT_EQ(seconds.size(), 29u) << "the start and each second";
    EXPECT_EQ(seconds.front(), QStringLiteral("1sec"));
    EXPECT_EQ(seconds.back(), QStringLiteral("29sec"));
    EXPECT_TRUE(ToldTo(&dlg, QAccessible::Alert).empty());

    dlg.tick();
    // The alarm, told once it sounds, with the caption it left.
    std::vector<Told> alerts = ToldTo(&dlg, QAccessible::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front().name, QStringLiteral("マグエサ停止"));
    // The display showed 30sec and went back to "-" within the tick.
    seconds.clear();
    for (const Told& t : ToldTo(dlg.item(kElapsedDisplay), QAccessible::DescriptionChanged))
        seconds.push_back(t.description);
    EXPECT_THAT(std::vector<QString>(seconds.end() - 2, seconds.end()),
                ElementsAre(QStringLiteral("30sec"), QStringLiteral("-")));

    // With repeat, the alarm leaves it running, and says so.
    g_told.clear();
    QTest::mouseClick(dlg.item(kRepeatBox), Qt::LeftButton);
    QTest::mouseClick(dlg.item(kStartStopButton), Qt::LeftButton);
    for (int i = 0; i < 29; ++i)
        dlg.tick();
    alerts = ToldTo(&dlg, QAccessible::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front().name, QStringLiteral("マグエサ動作中"));
    dlg.close();
}

} // namespace

int main(int argc, char** argv) {
    // Listing the tests starts nothing.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;

    std::unique_ptr<XServer> x;
    std::unique_ptr<QTemporaryDir> runtime;
    std::unique_ptr<AccessibilityBus> bus;
    if (!listing) {
        x = std::make_unique<XServer>();
        runtime = std::make_unique<QTemporaryDir>();
        if (!x->isValid()) {
            g_skipReason = "no virtual X server (Xvfb) could be started";
        } else if (!runtime->isValid()) {
            g_skipReason = "no private runtime folder";
        } else {
            bus = std::make_unique<AccessibilityBus>(x->display(), runtime->path().toStdString());
            if (!bus->started())
                g_skipReason = bus->failure();
        }
    }
    if (g_skipReason.empty() && !listing) {
        // The toolkit's bus is the test's own, found when the toolkit first asks.
        setenv("DISPLAY", x->display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit().constData(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", bus->sessionAddress().c_str(), 1);
        setenv("QT_ACCESSIBILITY", "1", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    if (g_skipReason.empty() && !listing) {
        if (!bus->enable())
            g_skipReason = bus->failure();
        else if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 60000))
            g_skipReason = "the toolkit did not turn accessibility on from the bus";
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // Nothing of the bus outlives the test's windows.
    return status;
}
