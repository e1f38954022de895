// SPDX-License-Identifier: MIT
// The alarm while the player is in another window, on a real X server with a
// window manager (openbox), a session bus of the test's own and the fake
// notification service: the timer's window asks for attention
// (_NET_WM_STATE_DEMANDS_ATTENTION) and a notification goes out; either way
// back to the timer, a click on its window or on the notification, brings it
// to the front and ends the request. And the X bell, heard through the X
// keyboard extension: it rings only on a machine without sound output.
#include "tests/mag_feed/private_bus.h"
#include "tests/mag_feed/private_pulse.h"
#include "tests/support/child_process.h"
#include "tests/support/window_manager.h"
#include "tests/support/x_display.h"
#include "tests/support/x_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifndef ALARM_PROBE
#error "ALARM_PROBE must name the probe program"
#endif

namespace {

constexpr int kTimeoutMs = 30000;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T> Reply<T> Take(T* reply) {
    return Reply<T>(reply, &std::free);
}

// What a pager or a panel sees of the display, and asks of its window manager.
class XView {
public:
    explicit XView(const std::string& name) : m_display(name) {}

    bool isValid() const { return m_display.isValid(); }

    std::vector<uint32_t> property(xcb_window_t w, const char* name) {
        return m_display.cardinals(w, name);
    }

    // The window the window manager has given the keyboard.
    xcb_window_t activeWindow() {
        const std::vector<uint32_t> active = property(m_root, "_NET_ACTIVE_WINDOW");
        return active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active[0];
    }
    bool demandsAttention(xcb_window_t w) {
        const std::vector<uint32_t> state = property(w, "_NET_WM_STATE");
        return std::find(state.begin(), state.end(),
                         m_display.atom("_NET_WM_STATE_DEMANDS_ATTENTION")) != state.end();
    }

    // A plain top-level window, as the game's is.
    xcb_window_t openWindow() {
        const xcb_window_t w = xcb_generate_id(m_c);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, 100, 100, 300, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_c, w);
        xcb_flush(m_c);
        return w;
    }

    // Asks the window manager to give a window the keyboard, as a pager or a
    // task bar does for the player's click on it.
    void activate(xcb_window_t w) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = m_display.atom("_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2; // from a pager: the user's own choice
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_c, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_c);
    }

private:
    XDisplay m_display;
    xcb_connection_t* m_c = m_display.connection();
    xcb_window_t m_root = m_display.root();
};

// Counts the X bell's rings on the display, as the desktop's bell handler
// hears them.
class BellEar {
public:
    explicit BellEar(const std::string& name) {
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        int error = 0;
        int reason = 0;
        m_display = XkbOpenDisplay(name.c_str(), &m_xkbEvent, &error, &major, &minor, &reason);
        if (!m_display)
            return;
        XkbSelectEvents(m_display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
        // Listening from now on, not from the first look.
        XSync(m_display, False);
    }
    ~BellEar() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    BellEar(const BellEar&) = delete;
    BellEar& operator=(const BellEar&) = delete;

    bool isValid() const { return m_display != nullptr; }
    int rings() {
        XSync(m_display, False);
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == m_xkbEvent &&
                reinterpret_cast<XkbEvent*>(&event)->any.xkb_type == XkbBellNotify)
                ++m_rings;
        }
        return m_rings;
    }

private:
    Display* m_display = nullptr;
    int m_xkbEvent = 0;
    int m_rings = 0;
};

bool WaitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(kTimeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

class MagFeedAttentionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (XServer::ProgramPath().empty())
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        if (WindowManager::ProgramPath().empty())
            GTEST_SKIP() << "openbox is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(m_server.isValid()) << "Xvfb did not start";
        ASSERT_TRUE(m_bus.isValid()) << m_bus.error();
        ASSERT_TRUE(m_home.isValid());
        ChildProcess::Options options;
        options.env = {{"HOME", QFile::encodeName(m_home.path()).toStdString()}};
        m_windowManager = std::make_unique<WindowManager>(m_server.display(), options);
        ASSERT_TRUE(m_windowManager->isRunning()) << "openbox did not start";
        m_display = std::make_unique<XView>(m_server.display());
        ASSERT_TRUE(m_display->isValid());
    }

    XServer m_server;
    PrivateNotificationBus m_bus;
    QTemporaryDir m_home;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<XView> m_display;
};

TEST_F(MagFeedAttentionTest, TheAlarmAsksForAttentionUntilThePlayerComesBack) {
    enum class Back { ClickOnTheWindow, ClickOnTheNotification };
    const struct {
        const char* label;
        Back back;
    } cases[] = {
        {"the player clicks the timer's window", Back::ClickOnTheWindow},
        {"the player clicks the notification", Back::ClickOnTheNotification},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ChildProcess::Options options;
        options.captureStdout = true;
        options.holdStdin = true;
        options.env = {{"DISPLAY", m_server.display()},
                       {"QT_QPA_PLATFORM", "xcb"},
                       {"DBUS_SESSION_BUS_ADDRESS", m_bus.address()}};
        ChildProcess probe({ALARM_PROBE, "--tick-ms", "20", "--hold"}, options);
        ASSERT_TRUE(probe.started());
        const std::string shown = probe.readLine(kTimeoutMs);
        ASSERT_EQ(shown.rfind("window ", 0), 0u) << shown;
        const auto timer = static_cast<xcb_window_t>(std::stoul(shown.substr(7)));
        ASSERT_TRUE(WaitFor([&] { return m_display->activeWindow() == timer; }));

        // The player turns to the game.
        const xcb_window_t game = m_display->openWindow();
        m_display->activate(game);
        ASSERT_TRUE(WaitFor([&] { return m_display->activeWindow() == game; }));
        EXPECT_FALSE(m_display->demandsAttention(timer));

        probe.release();
        const std::string alarm = probe.readLine(kTimeoutMs);
        ASSERT_EQ(alarm.rfind("alarm ", 0), 0u) << alarm;
        EXPECT_TRUE(WaitFor([&] { return m_display->demandsAttention(timer); }))
            << "the timer's window did not ask for attention";
        const std::optional<NotifyCall> call = m_bus.nextCall(kTimeoutMs);
        ASSERT_TRUE(call) << "no notification";
        EXPECT_EQ(call->body, "30秒が経ちました");
        EXPECT_EQ(m_display->activeWindow(), game) << "the alarm took the keyboard from the game";

        if (c.back == Back::ClickOnTheWindow)
            m_display->activate(timer);
        else
            ASSERT_TRUE(m_bus.invoke(call->number, QStringLiteral("default")));
        EXPECT_TRUE(WaitFor([&] { return m_display->activeWindow() == timer; }))
            << "the timer did not come to the front";
        EXPECT_TRUE(WaitFor([&] { return !m_display->demandsAttention(timer); }))
            << "the timer's window still asks for attention";
    }
}

TEST_F(MagFeedAttentionTest, TheBellRingsOnlyWithoutSoundOutput) {
    PrivatePulseServer pulse;
    if (!pulse.isValid())
        GTEST_SKIP() << pulse.error();
    const struct {
        const char* label;
        std::string soundServer;
        bool rings;
    } cases[] = {
        {"no sound server: the bell instead of the chime", "unix:/dev/null/no-sound", true},
        {"a sound server: the chime, and no bell", pulse.address(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BellEar ear(m_server.display());
        ASSERT_TRUE(ear.isValid());
        ChildProcess::Options options;
        options.captureStdout = true;
        options.env = {{"DISPLAY", m_server.display()},
                       {"QT_QPA_PLATFORM", "xcb"},
                       {"PULSE_SERVER", c.soundServer}};
        ChildProcess probe({ALARM_PROBE, "--tick-ms", "20"}, options);
        ASSERT_TRUE(probe.started());
        ASSERT_EQ(probe.readLine(kTimeoutMs).rfind("window ", 0), 0u);
        const std::string alarm = probe.readLine(kTimeoutMs);
        ASSERT_EQ(alarm.rfind("alarm ", 0), 0u) << alarm;
        if (c.rings) {
            EXPECT_TRUE(WaitFor([&ear] { return ear.rings() > 0; })) << "no bell, no sound";
        } else {
            // The chime is under way long before this: no bell may follow it.
            QTest::qWait(2000);
            EXPECT_EQ(ear.rings(), 0);
        }
    }
}

} // namespace
