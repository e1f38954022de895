// SPDX-License-Identifier: MIT
#pragma once

// Watches an X server from outside, as a user and a window manager would:
// it sees windows appear and their pixels change (the damage extension on the
// root window reports every drawing on the screen) and it types and clicks
// through the X test extension. The program under measurement is not told it
// is being watched.

#include "tests/support/x_display.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct xcb_connection_t;

namespace talvenik::bench {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool intersects(const ScreenRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

class WindowObserver {
public:
    using Clock = std::chrono::steady_clock;

    struct PaintedWindow {
        std::uint32_t window = 0;
        ScreenRect rect; // on the screen
        Clock::time_point mapped;
        Clock::time_point firstPaint;
    };

    // Connects to the display; throws std::runtime_error when it cannot, or
    // the server lacks the damage or test extension.
    explicit WindowObserver(const std::string& display);
    ~WindowObserver();
    WindowObserver(const WindowObserver&) = delete;
    WindowObserver& operator=(const WindowObserver&) = delete;

    // Forgets every window seen so far; call before starting the next program.
    void reset();

    // The next top-level window, mapped since reset(), that got its first
    // pixels drawn, in the order their first paints happen. Each window is
    // reported once. Nullopt when the deadline passes first.
    std::optional<PaintedWindow> waitForFirstPaint(Clock::time_point deadline);

    // Handles events until nothing was drawn inside `area` for `quiet`, or the
    // deadline passes (then false).
    bool waitForQuiet(const ScreenRect& area, std::chrono::milliseconds quiet,
                      Clock::time_point deadline);

    // Handles events for the duration and counts the drawings inside `area`.
    int countPaints(const ScreenRect& area, std::chrono::milliseconds duration);

    // Gives the window the keyboard, as a window manager does on a click.
    void focus(std::uint32_t window);
    // Takes the keyboard from every window, as when the user turns to another
    // program.
    void unfocus();
    // The whole screen, for counting every drawing.
    ScreenRect screen() const { return m_screen; }
    // Presses and releases the keys of an ASCII text (letters, digits, space).
    void type(std::string_view text);
    // Moves the pointer to a screen position and clicks the left button there.
    void click(int x, int y);
    // Asks the window to close, as the close box of a window manager does.
    void requestClose(std::uint32_t window);

private:
    struct Window {
        std::uint32_t id;
        ScreenRect rect;
        bool mapped = false;
        bool painted = false;
        bool reported = false;
        Clock::time_point mappedAt;
        Clock::time_point paintedAt;
    };

    // Waits for and handles one event; false when the deadline passed first.
    bool handleNextEvent(Clock::time_point deadline);
    // event is an xcb_generic_event_t.
    void handle(const void* event, Clock::time_point at);
    Window* find(std::uint32_t id);
    // Handles events for the duration.
    void handleFor(std::chrono::milliseconds duration);

    XDisplay m_display;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    ScreenRect m_screen;
    std::uint8_t m_damageEvent = 0;
    std::uint32_t m_damage = 0;
    std::vector<Window> m_windows;
    // The last drawing seen, for waitForQuiet and countPaints.
    ScreenRect m_lastDamage;
    Clock::time_point m_lastDamageAt;
    int m_damageCount = 0;
    std::optional<ScreenRect> m_countArea;
};

} // namespace talvenik::bench
