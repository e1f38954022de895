// SPDX-License-Identifier: MIT
// The program's exit waits on nothing outside it. The real timer window in a
// process of its own tells of its alarm on a session bus that takes the
// connection and never says a word; once its window is closed, the process
// ends at once all the same, not when the bus library would give up on the
// bus (25 seconds).
//
// On the offscreen platform: on X, the toolkit's own accessibility bridge
// joins the session bus, and waits for it, as the first window is built,
// which is the toolkit's to mend. Here only the program's own use of the bus
// is left.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifndef ALARM_PROBE
#error "ALARM_PROBE must name the probe program"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStartTimeoutMs = 30000;
// Far below the bus library's 25 seconds, and far above what a loaded
// machine takes to end a program whose last window has closed.
constexpr int kExitWithinMs = 10000;

// A socket, in a folder of its own, that takes every connection and never
// reads or writes: a bus daemon that has hung.
class SilentListener {
public:
    SilentListener() {
        std::string folder = "/tmp/talvenik-silent-bus-XXXXXX";
        if (!::mkdtemp(folder.data()))
            return;
        m_folder = folder;
        m_path = m_folder / "bus";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = m_path.string();
        if (name.size() >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) ||
            ::listen(m_fd, 16)) {
            Close(m_fd);
            return;
        }
        m_thread = std::thread([this] { acceptAll(); });
    }
    ~SilentListener() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : m_accepted)
            ::close(fd);
        Close(m_fd);
        std::error_code ignored;
        if (!m_folder.empty())
            fs::remove_all(m_folder, ignored);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool isValid() const { return m_fd >= 0; }
    std::string address() const { return "unix:path=" + m_path.string(); }
    int connections() {
        const std::lock_guard lock(m_mutex);
        return static_cast<int>(m_accepted.size());
    }

private:
    static void Close(int& fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    void acceptAll() {
        while (!m_stop) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            const std::lock_guard lock(m_mutex);
            m_accepted.push_back(fd);
        }
    }

    fs::path m_folder;
    fs::path m_path;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<int> m_accepted;
};

TEST(MagFeedExitTest, ABusThatNeverAnswersDoesNotHoldUpTheExit) {
    SilentListener bus;
    ASSERT_TRUE(bus.isValid());

    ChildProcess::Options options;
    options.captureStdout = true;
    options.holdStdin = true;
    options.env = {{"QT_QPA_PLATFORM", "offscreen"}, {"DBUS_SESSION_BUS_ADDRESS", bus.address()}};
    ChildProcess probe({ALARM_PROBE, "--tick-ms", "20", "--close-on-eof"}, options);
    ASSERT_TRUE(probe.started());
    const std::string shown = probe.readLine(kStartTimeoutMs);
    ASSERT_EQ(shown.rfind("window ", 0), 0u) << shown;
    const std::string alarm = probe.readLine(kStartTimeoutMs);
    ASSERT_EQ(alarm.rfind("alarm ", 0), 0u) << alarm;

    // The notification has gone to the bus, which holds the connection.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (bus.connections() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GT(bus.connections(), 0) << "the alarm did not look for the bus";

    probe.release(); // the window closes
    const Clock::time_point asked = Clock::now();
    const bool ended = probe.waitForExit(kExitWithinMs);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
    EXPECT_TRUE(ended) << "still running " << took.count() << " ms after its window was closed";
    if (ended) {
        EXPECT_TRUE(probe.exitedNormally()) << "status " << probe.status();
    }
}

} // namespace
