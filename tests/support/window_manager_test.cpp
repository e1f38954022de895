// SPDX-License-Identifier: MIT
// The window manager as the process tests and the benchmarks start it: once
// it is said to run, the first window anybody maps is managed, and nothing of
// its own start is left in the list of client windows.

#include "tests/support/window_manager.h"
#include "tests/support/x_display.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of its own for openbox's files, removed with all it holds.
class HomeFolder {
public:
    HomeFolder() {
        std::string pattern = (fs::temp_directory_path() / "talvenik-wm-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~HomeFolder() {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

    ChildProcess::Options options() const {
        ChildProcess::Options o;
        o.stdinFile = "/dev/null";
        o.stdoutFile = "/dev/null";
        o.stderrFile = "/dev/null";
        const std::string home = m_path.string();
        o.env = {{"HOME", home},
                 {"XDG_CONFIG_HOME", home + "/config"},
                 {"XDG_CACHE_HOME", home + "/cache"},
                 {"XDG_DATA_HOME", home + "/data"}};
        return o;
    }
    bool isValid() const { return !m_path.empty(); }

private:
    fs::path m_path;
};

std::vector<std::uint32_t> Clients(const XDisplay& x) {
    return x.cardinals(x.root(), "_NET_CLIENT_LIST");
}

// A window mapped at once, as a program that starts quickly maps its first.
XDisplay::Window MapWindow(const XDisplay& x) {
    xcb_connection_t* c = x.connection();
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x.root(), 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, window);
    xcb_flush(c);
    return window;
}

bool Listed(const XDisplay& x, XDisplay::Window window, std::chrono::seconds within) {
    const auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end) {
        for (std::uint32_t client : Clients(x))
            if (client == window)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(WindowManager, TheFirstWindowMappedOnceItRunsIsManaged) {
    if (XServer::ProgramPath().empty() || WindowManager::ProgramPath().empty())
        GTEST_SKIP() << "Xvfb or openbox is not installed (scripts/install-deps installs them)";
    // A window mapped while openbox was still starting was left unmanaged
    // at every start; a few starts, so that a manager that only sometimes
    // finishes its start late is seen too.
    constexpr int kStarts = 5;
    for (int start = 0; start < kStarts; ++start) {
        XServer server;
        ASSERT_TRUE(server.isValid());
        HomeFolder home;
        ASSERT_TRUE(home.isValid());
        const WindowManager manager(server.display(), home.options());
        ASSERT_TRUE(manager.isRunning()) << "start " << start;
        const XDisplay x(server.display());
        ASSERT_TRUE(x.isValid());
        EXPECT_TRUE(Clients(x).empty()) << "start " << start << ": a window is listed already";
        const XDisplay::Window window = MapWindow(x);
        // Generous: a loaded machine; a window left waiting stays unlisted.
        ASSERT_TRUE(Listed(x, window, std::chrono::seconds(10)))
            << "start " << start << ": the window was not managed";
    }
}

} // namespace
