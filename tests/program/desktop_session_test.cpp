// SPDX-License-Identifier: MIT
// The program in a desktop session: on a private X server with a window
// manager (openbox), as a user meets it. Its window says which desktop entry
// it belongs to and offers its icon at the theme icons' sizes; and
// starting it a second time, while another program's window is active, ends
// the second copy silently and makes the first copy's window the active one
// (or, with a dialog open, that dialog).

#include "tests/support/child_process.h"
#include "tests/support/window_manager.h"
#include "tests/support/x_display.h"
#include "tests/support/x_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#ifndef TALVENIK_PROGRAM
#error "TALVENIK_PROGRAM must name the program"
#endif

namespace {

using Window = XDisplay::Window;
using namespace std::chrono_literals;

// Generous, for a loaded machine and the sanitizers.
constexpr auto kTimeout = 60s;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A property's 32-bit values.
std::string Text(const XDisplay& x, Window window, std::uint32_t property) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x.connection(),
                               xcb_get_property(x.connection(), 0, window, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// The window the window manager calls active; 0 for none.
Window ActiveWindow(const XDisplay& x) {
    const std::vector<std::uint32_t> active = x.cardinals(x.root(), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

// The managed window of that title (the window manager lists its clients).
std::optional<Window> ClientTitled(const XDisplay& x, const std::string& title) {
    for (const Window w : x.cardinals(x.root(), "_NET_CLIENT_LIST")) {
        if (Text(x, w, x.atom("_NET_WM_NAME")) == title || Text(x, w, XCB_ATOM_WM_NAME) == title)
            return w;
    }
    return std::nullopt;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Asks the window manager to activate the window, as a task bar does.
void Activate(const XDisplay& x, Window window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = x.atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2; // from a pager
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x.connection(), 0, x.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(x.connection());
}

// Another program's window: a plain top-level window with a title.
Window MakeOtherWindow(const XDisplay& x, const std::string& title) {
    const Window w = xcb_generate_id(x.connection());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.connection())).data;
    const std::uint32_t values[] = {screen->white_pixel};
    xcb_create_window(x.connection(), XCB_COPY_FROM_PARENT, w, x.root(), 40, 40, 200, 120, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    xcb_change_property(x.connection(), XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(x.connection(), w);
    xcb_flush(x.connection());
    return w;
}

// The desktop entry's value of key (the build's one entry).
std::string DesktopEntryValue(const std::string& key) {
    const QStringList entries =
        QDir(QStringLiteral(TALVENIK_SOURCE_DIR "/desktop")).entryList({"*.desktop"});
    if (entries.size() != 1)
        return {};
    QFile file(QStringLiteral(TALVENIK_SOURCE_DIR "/desktop/") + entries.front());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(QByteArray::fromStdString(key + "=")))
            return line.mid(static_cast<qsizetype>(key.size()) + 1).toStdString();
    }
    return {};
}

class DesktopSession : public testing::Test {
protected:
    void SetUp() override {
        if (XServer::ProgramPath().empty())
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        if (WindowManager::ProgramPath().empty())
            GTEST_SKIP() << "openbox is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(m_root.isValid());
        for (const char* folder : {"runtime", "home", "first", "second"})
            ASSERT_TRUE(QDir(m_root.path()).mkdir(QLatin1String(folder)));
        ::chmod(path("runtime").c_str(), 0700);

        m_server = std::make_unique<XServer>(XServer::Options{1024, 768, 96});
        ASSERT_TRUE(m_server->isValid());
        m_x = std::make_unique<XDisplay>(m_server->display());
        ASSERT_TRUE(m_x->isValid());
        ChildProcess::Options options;
        options.env = environment();
        options.stdinFile = "/dev/null";
        options.stdoutFile = path("openbox.log");
        options.stderrToStdout = true;
        m_windowManager = std::make_unique<WindowManager>(m_server->display(), options);
        ASSERT_TRUE(m_windowManager->isRunning()) << "the window manager did not come up";
    }

    void TearDown() override {
        if (m_first && !m_first->exited()) {
            m_first->kill(SIGTERM);
            m_first->waitForExit(30000);
        }
        m_windowManager.reset();
    }

    std::string path(const char* name) const {
        return QFile::encodeName(m_root.filePath(QLatin1String(name))).toStdString();
    }

    // Every copy of the program shares one runtime folder, as a user's do.
    ChildProcess::Environment environment() const {
        return {{"DISPLAY", m_server->display()},
                {"QT_QPA_PLATFORM", "xcb"},
                {"XDG_RUNTIME_DIR", path("runtime")},
                {"HOME", path("home")},
                {"XDG_CONFIG_HOME", path("home") + "/.config"},
                {"XDG_CACHE_HOME", path("home") + "/.cache"},
                {"QT_QPA_PLATFORMTHEME", std::nullopt},
                {"DESKTOP_STARTUP_ID", std::nullopt}};
    }

    std::unique_ptr<ChildProcess> startProgram(const char* folder) const {
        ChildProcess::Options options;
        options.env = environment();
        options.workingDirectory = path(folder);
        options.stdinFile = "/dev/null";
        options.captureStdout = true;
        options.stderrToStdout = true;
        auto p =
            std::make_unique<ChildProcess>(std::vector<std::string>{TALVENIK_PROGRAM}, options);
        EXPECT_TRUE(p->started());
        return p;
    }

    // The first copy, up with its main window; the window's id.
    Window startFirstCopy() {
        m_first = startProgram("first");
        std::optional<Window> window;
        EXPECT_TRUE(WaitFor([&] {
            window = ClientTitled(*m_x, "TALVENIK");
            return window && m_x->isViewable(*window) && ActiveWindow(*m_x) == *window;
        })) << "the main window did not come up active";
        return window.value_or(0);
    }

    // Another program's window, made the active one.
    Window activateOtherWindow() {
        if (!m_other)
            m_other = MakeOtherWindow(*m_x, "another program");
        EXPECT_TRUE(WaitFor([&] { return ClientTitled(*m_x, "another program").has_value(); }));
        Activate(*m_x, m_other);
        EXPECT_TRUE(WaitFor([&] { return ActiveWindow(*m_x) == m_other; }))
            << "the other window did not become active";
        return m_other;
    }

    // Starts a second copy from another folder and expects it to end at
    // once, silently, having written nothing there.
    void startSecondCopy() {
        auto second = startProgram("second");
        ASSERT_TRUE(second->waitForExit(60000)) << "a second copy must end at once";
        EXPECT_TRUE(WIFEXITED(second->status()) && WEXITSTATUS(second->status()) == 0);
        EXPECT_EQ(second->readAll(100), "");
        EXPECT_EQ(
            QDir(m_root.filePath("second")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
    }

    QTemporaryDir m_root;
    std::unique_ptr<XServer> m_server;
    std::unique_ptr<XDisplay> m_x;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<ChildProcess> m_first;
    Window m_other = 0;
};

TEST_F(DesktopSession, ASecondStartMakesTheRunningWindowActive) {
    const Window main = startFirstCopy();
    ASSERT_NE(main, 0u);
    activateOtherWindow();
    startSecondCopy();
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow(*m_x) == main; }))
        << "active: " << ActiveWindow(*m_x) << ", main window: " << main;
    EXPECT_FALSE(m_first->waitForExit(0)) << "the first copy ended";
}

// With a dialog open, the dialog is what takes input: it comes forward.
TEST_F(DesktopSession, ASecondStartMakesTheOpenDialogActive) {
    const Window main = startFirstCopy();
    ASSERT_NE(main, 0u);
    // From the name field to the about button 3, and press it.
    ASSERT_TRUE(m_x->typeKeys(main, "Tab,Tab,Tab,Tab,space", 100ms));
    std::optional<Window> about;
    ASSERT_TRUE(WaitFor([&] {
        about = ClientTitled(*m_x, "作ったヘタレ作者とその履歴");
        return about && m_x->isViewable(*about);
    })) << "the about box did not open";
    activateOtherWindow();
    startSecondCopy();
    EXPECT_TRUE(WaitFor([&] { return ActiveWindow(*m_x) == *about; }))
        << "active: " << ActiveWindow(*m_x) << ", about box: " << *about;
}

// Docks and task switchers match a window to its desktop entry by the
// window's class: the entry names the class the window has.
TEST_F(DesktopSession, TheWindowsClassIsTheDesktopEntrysStartupClass) {
    const Window main = startFirstCopy();
    ASSERT_NE(main, 0u);
    const std::string wmClass = Text(*m_x, main, XCB_ATOM_WM_CLASS);
    const std::string instance = wmClass.substr(0, wmClass.find('\0'));
    const std::string name = wmClass.substr(std::min(wmClass.size(), instance.size() + 1));
    EXPECT_EQ(name, "talvenik" + std::string(1, '\0'));
    EXPECT_EQ(instance, "talvenik");
    EXPECT_EQ(DesktopEntryValue("StartupWMClass"), "talvenik");
}

// The window offers its icon at the theme icons' sizes up to 128 pixels
// (a larger one would slow every start for little), each the very
// picture the theme icon of that size holds.
TEST_F(DesktopSession, TheWindowIconIsTheThemeIconAtEachSize) {
    const Window main = startFirstCopy();
    ASSERT_NE(main, 0u);
    const std::vector<std::uint32_t> icon = m_x->cardinals(main, "_NET_WM_ICON");
    std::map<int, QImage> offered;
    for (std::size_t i = 0; i + 2 <= icon.size();) {
        const int w = static_cast<int>(icon[i]), h = static_cast<int>(icon[i + 1]);
        ASSERT_GT(w, 0);
        ASSERT_EQ(w, h);
        ASSERT_LE(i + 2 + std::size_t(w) * std::size_t(h), icon.size());
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y,
                               icon[i + 2 + std::size_t(y) * std::size_t(w) + std::size_t(x)]);
        offered[w] = image;
        i += 2 + std::size_t(w) * std::size_t(h);
    }
    std::vector<int> sizes;
    for (const auto& [size, image] : offered)
        sizes.push_back(size);
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128}));
    const std::string id = DesktopEntryValue("Icon");
    ASSERT_FALSE(id.empty());
    for (const auto& [size, image] : offered) {
        SCOPED_TRACE(size);
        const QImage theme(QStringLiteral(TALVENIK_BINARY_DIR "/desktop/icons/%1x%1/apps/%2.png")
                               .arg(size)
                               .arg(QString::fromStdString(id)));
        ASSERT_FALSE(theme.isNull());
        const QImage expected = theme.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb a = image.pixel(x, y), b = expected.pixel(x, y);
                ASSERT_TRUE(a == b || (qAlpha(a) == 0 && qAlpha(b) == 0))
                    << "at " << x << "," << y << std::hex << ": " << a << " against " << b;
            }
    }
}

} // namespace
