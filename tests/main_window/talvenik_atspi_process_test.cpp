// SPDX-License-Identifier: MIT
// The program as a screen reader meets it: started on a virtual X server
// with the desktop's accessibility bus of the test's own turned on, typed
// into through the X test extension, and read through AT-SPI, as a screen
// reader reads it. The keyboard alone opens menu 138, the timer and the
// about box. Skips, saying why, where the bus or its registry cannot start.

#include "tests/support/accessibility_bus.h"
#include "tests/support/child_process.h"
#include "tests/support/x_display.h"
#include "tests/support/x_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifndef TALVENIK_PROGRAM
#error "TALVENIK_PROGRAM must name the program"
#endif

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Generous, for a loaded machine and sanitized builds.
constexpr int kWaitMs = 60000;
// A key lands on its own, after what the last one did was handled.
constexpr std::chrono::milliseconds kKeyPause(60);

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// What a screen reader says of one object.
struct Spoken {
    QString role;
    QString name;
    QString description;
};

class AtspiProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (XServer::ProgramPath().empty())
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(m_x.isValid()) << "Xvfb did not start";
        m_display = std::make_unique<XDisplay>(m_x.display());
        ASSERT_TRUE(m_display->isValid()) << "cannot connect to " << m_x.display();
        ASSERT_TRUE(m_runtime.isValid() && m_folder.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_bus = std::make_unique<AccessibilityBus>(m_x.display(), m_runtime.path().toStdString());
        if (!m_bus->started() || !m_bus->enable())
            GTEST_SKIP() << "no accessibility bus: " << m_bus->failure();
        m_reader = std::make_unique<AtspiReader>(m_bus->accessibilityAddress());
        ASSERT_TRUE(m_reader->isConnected());
    }

    void TearDown() override {
        if (m_program && !m_program->exited()) {
            m_program->kill(SIGTERM);
            m_program->waitForExit(30000);
        }
    }

    ChildProcess::Environment Environment() const {
        return {{"DISPLAY", m_x.display()},
                {"XDG_RUNTIME_DIR", m_runtime.path().toStdString()},
                {"DBUS_SESSION_BUS_ADDRESS", m_bus->sessionAddress()},
                {"QT_QPA_PLATFORM", "xcb"},
                {"QT_ACCESSIBILITY", "1"}};
    }

    void StartProgram() {
        ChildProcess::Options options;
        options.env = Environment();
        options.workingDirectory = m_folder.path().toStdString();
        m_program =
            std::make_unique<ChildProcess>(std::vector<std::string>{TALVENIK_PROGRAM}, options);
        ASSERT_TRUE(m_program->started());
    }

    // Keys typed into the window titled `title`, once it is up.
    void Type(const char* title, const char* keys) {
        const std::vector<XDisplay::Window> targets =
            m_display->waitForWindows(title, 1, std::chrono::milliseconds(kWaitMs));
        ASSERT_FALSE(targets.empty()) << "the window " << title << " did not come up";
        ASSERT_TRUE(m_display->typeKeys(targets.front(), keys, kKeyPause))
            << "no key for one of " << keys;
    }

    // The program's top-level object of that role and name, once it shows.
    AtspiObject WaitForWindow(const char* role, const QString& name) {
        AtspiObject found;
        (void)QTest::qWaitFor(
            [&] {
                for (const AtspiObject& app : m_reader->applications()) {
                    for (const AtspiObject& window : m_reader->children(app)) {
                        if (m_reader->roleName(window) == QLatin1String(role) &&
                            m_reader->name(window) == name &&
                            HasState(window, AtspiReader::kStateShowing)) {
                            found = window;
                            return true;
                        }
                    }
                }
                return false;
            },
            kWaitMs);
        return found;
    }

    bool WaitGone(const AtspiObject& window) {
        return QTest::qWaitFor(
            [&] {
                const QString role = m_reader->roleName(window);
                return role.isEmpty() || !HasState(window, AtspiReader::kStateShowing);
            },
            kWaitMs);
    }

    bool HasState(const AtspiObject& object, int state) const {
        const std::vector<int> states = m_reader->states(object);
        return std::find(states.begin(), states.end(), state) != states.end();
    }

    // The direct children of `window`, as spoken, in the order a reader
    // meets them.
    std::vector<Spoken> Speak(const AtspiObject& window) const {
        std::vector<Spoken> spoken;
        for (const AtspiObject& child : m_reader->children(window))
            spoken.push_back(
                {m_reader->roleName(child), m_reader->name(child), m_reader->description(child)});
        return spoken;
    }

    // The last child of that role and name: a result's caption shows
    // before it, and reads the same.
    AtspiObject Child(const AtspiObject& window, const char* role, const QString& name) const {
        AtspiObject found;
        for (const AtspiObject& child : m_reader->children(window)) {
            if (m_reader->roleName(child) == QLatin1String(role) && m_reader->name(child) == name)
                found = child;
        }
        return found;
    }

    XServer m_x;
    std::unique_ptr<XDisplay> m_display;
    QTemporaryDir m_runtime;
    QTemporaryDir m_folder;
    std::unique_ptr<AccessibilityBus> m_bus;
    std::unique_ptr<AtspiReader> m_reader;
    std::unique_ptr<ChildProcess> m_program;
};

TEST_F(AtspiProcessTest, AScreenReaderReadsTheResultsAfterAliceAndReachesEveryWindowByKeys) {
    // Menus are met through their focused items, as a screen reader meets them.
    ASSERT_TRUE(m_reader->listenForFocus());
    StartProgram();
    const AtspiObject main = WaitForWindow("dialog", QStringLiteral("TALVENIK"));
    ASSERT_TRUE(main.isValid()) << "the main window never showed on the accessibility bus";
    Type("TALVENIK", "a,l,i,c,e");
    const AtspiObject sectionId = Child(main, "label", QStringLiteral("Section ID"));
    ASSERT_TRUE(sectionId.isValid());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_reader->description(sectionId) == QLatin1String("VIRIDIA"); }, kWaitMs))
        << m_reader->description(sectionId).toStdString();

    // Every result is a label read as its caption and its value, in the
    // template's order, which reads down the window and each ratio column.
    std::vector<std::pair<QString, QString>> labels;
    for (const Spoken& s : Speak(main)) {
        EXPECT_FALSE(s.role == QLatin1String("filler") && !s.name.isEmpty())
            << "a named filler: " << s.name.toStdString();
        if (s.role == QLatin1String("label") && !s.description.isEmpty())
            labels.emplace_back(s.name, s.description);
    }
    EXPECT_THAT(
        labels,
        ElementsAre(
            std::pair(U("優遇される鑑定補正"), U("グラインダー補正")),
            std::pair(U("Name Size"), U("5")), std::pair(U("Section ID"), U("VIRIDIA")),
            std::pair(U("セイバー"), U("13")), std::pair(U("ソード"), U("6")),
            std::pair(U("ダガー"), U("7")), std::pair(U("パルチザン"), U("10")),
            std::pair(U("スライサー"), U("1 低")), std::pair(U("ハンドガン"), U("13")),
            std::pair(U("ライフル"), U("6")), std::pair(U("マシンガン"), U("6")),
            std::pair(U("ショット"), U("11 高")), std::pair(U("ケイン"), U("13")),
            std::pair(U("ロッド"), U("7")), std::pair(U("ウォンド"), U("7")),
            std::pair(U("備考/特色"), U("ショット系を主とし、アギト系、傘が全てそろう。"))));

    // The name field and the rare item list read with their captions and their text.
    const AtspiObject name = Child(main, "text", QStringLiteral("Name"));
    ASSERT_TRUE(name.isValid());
    EXPECT_EQ(m_reader->text(name), QStringLiteral("alice"));
    EXPECT_TRUE(HasState(name, AtspiReader::kStateFocused));
    const AtspiObject rare = Child(main, "text", U("ID固有レア"));
    ASSERT_TRUE(rare.isValid());
    EXPECT_TRUE(m_reader->text(rare).value_or(QString()).startsWith(U("ヴィリディアカード")));

    // The Menu key opens menu 138, Escape closes it; Shift+F10 as well. A
    // screen reader meets the menu through the item the arrow keys focus.
    for (const char* key : {"Menu", "Shift+F10"}) {
        SCOPED_TRACE(key);
        const std::size_t before = m_reader->focused().size();
        Type("TALVENIK", (std::string(key) + ",Down").c_str());
        AtspiObject item;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (std::size_t i = before; i < m_reader->focused().size(); ++i) {
                    if (m_reader->roleName(m_reader->focused()[i]) == QLatin1String("menu item"))
                        item = m_reader->focused()[i];
                }
                return item.isValid();
            },
            kWaitMs))
            << "no menu item took the focus";
        EXPECT_EQ(m_reader->name(item), U("データシート"));
        const AtspiObject menu = m_reader->parent(item);
        ASSERT_TRUE(menu.isValid());
        std::vector<QString> items;
        for (const Spoken& s : Speak(menu)) {
            if (s.role == QLatin1String("menu item"))
                items.push_back(s.name);
        }
        EXPECT_THAT(items, ElementsAre(U("データシート"), U("マグエサ起動"),
                                       U("エレメント一覧表示"), U("オストラベル"),
                                       U("アプリケーション情報"), U("ヘルプ（html）"), U("終了")));
        Type("TALVENIK", "Escape");
        EXPECT_TRUE(WaitGone(menu));
        // Back in the name field, which kept its text.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return HasState(name, AtspiReader::kStateFocused); }, kWaitMs));
        EXPECT_EQ(m_reader->text(name), QStringLiteral("alice"));
    }

    // The timer from the menu by keys: its slider reads as the interval.
    Type("TALVENIK", "Menu,Down,Down,Return");
    const AtspiObject timer = WaitForWindow("dialog", U("マグエサ build ver1.1a"));
    ASSERT_TRUE(timer.isValid());
    const AtspiObject slider = Child(timer, "slider", U("マグエサの間隔"));
    ASSERT_TRUE(slider.isValid());
    EXPECT_EQ(m_reader->currentValue(slider), 90.0);
    const AtspiObject period = Child(timer, "label", U("現在の設定時間"));
    ASSERT_TRUE(period.isValid());
    EXPECT_EQ(m_reader->description(period), U("90秒"));
    EXPECT_EQ(m_reader->description(Child(timer, "label", U("経過時間（秒）"))), U("-"));
    Type("マグエサ build ver1.1a", "Escape");
    EXPECT_TRUE(WaitGone(timer));

    // The about box from the menu by keys: the link is a link, the notes are named.
    Type("TALVENIK", "Menu,Down,Down,Down,Down,Down,Return");
    const AtspiObject about = WaitForWindow("dialog", U("作ったヘタレ作者とその履歴"));
    ASSERT_TRUE(about.isValid());
    AtspiObject link;
    for (const AtspiObject& child : m_reader->children(about)) {
        if (m_reader->roleName(child) == QLatin1String("link"))
            link = child;
    }
    ASSERT_TRUE(link.isValid()) << "no link in the about box";
    EXPECT_TRUE(m_reader->name(link).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(m_reader->name(link).endsWith(U("（周回記録もあります）")));
    EXPECT_TRUE(HasState(link, AtspiReader::kStateFocusable));
    EXPECT_THAT(m_reader->actionNames(link), Contains(QStringLiteral("Press")));
    EXPECT_TRUE(Child(about, "text", U("リリースノート")).isValid());
    Type("作ったヘタレ作者とその履歴", "Escape");
    EXPECT_TRUE(WaitGone(about));
}

} // namespace
