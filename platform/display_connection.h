// SPDX-License-Identifier: MIT
#pragma once

// Watches the application object's construction, where the toolkit connects
// to the display. Without a display to connect to (DISPLAY is unset, or
// names a server that cannot be reached) the toolkit reports a fatal error
// and aborts; while the watch is on, that becomes one line on standard error
// pointing to talvenik-cli and an exit with status 1, before anything has
// been written. What the toolkit says meanwhile is held back, and said after
// all once the connection stands.
//
//     talvenik::DisplayConnectionWatch watch;
//     QApplication application(argc, argv);
//     watch.stop();

namespace talvenik {

inline constexpr char kNoDisplayLine[] =
    "talvenik: no display (DISPLAY is not set or cannot be reached); try talvenik-cli\n";
inline constexpr int kNoDisplayStatus = 1;

class DisplayConnectionWatch {
public:
    DisplayConnectionWatch();
    ~DisplayConnectionWatch(); // stops the watch when it still runs
    DisplayConnectionWatch(const DisplayConnectionWatch&) = delete;
    DisplayConnectionWatch& operator=(const DisplayConnectionWatch&) = delete;

    // Puts the earlier message handler back and passes it what was held.
    void stop();

private:
    bool m_bWatching = true;
};

} // namespace talvenik
