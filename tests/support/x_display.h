// SPDX-License-Identifier: MIT
#pragma once

// A connection to an X server, to find its windows and act on them as a user
// and a window manager would: wait for a window of a title, give it the
// keyboard, type and click through the X test extension, and ask it to close
// as a close box does. A private server has no window manager: the top-level
// windows are the root window's children, and the keyboard goes where it is
// given.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

class XDisplay {
public:
    using Window = std::uint32_t;
    using Clock = std::chrono::steady_clock;

    // Connects to `display` (such as ":3"); empty: the one DISPLAY names.
    explicit XDisplay(const std::string& display);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // False when the server could not be reached.
    bool isValid() const { return m_root != 0; }
    xcb_connection_t* connection() const { return m_connection; }
    Window root() const { return m_root; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint32_t atom(const char* name) const;

    // The mapped top-level windows with that title, in stacking order.
    std::vector<Window> windowsTitled(const std::string& title) const;
    // Waits until `count` such windows are mapped; what there is when the
    // time is up.
    std::vector<Window> waitForWindows(const std::string& title, std::size_t count,
                                       std::chrono::milliseconds timeout) const;
    bool isViewable(Window window) const;

    // Asks the window to close (WM_DELETE_WINDOW), as a close box does.
    void askToClose(Window window) const;

    struct Closing {
        bool appeared = false; // a window of the title came up
        bool closed = false;   // and went
        int requests = 0;      // how often it was asked
    };
    // As a user closes a window: waits up to `timeout` for one titled
    // `title`, asks it to close and waits as long again for it to go. A
    // window still there after a quarter of that time (two seconds at least)
    // is asked again: a loaded machine may take a while to close it, which is
    // not the same as ignoring the request.
    Closing closeWindow(const std::string& title, std::chrono::milliseconds timeout) const;

    // Gives the window the keyboard, as a window manager does on a click.
    void focus(Window window) const;
    // Takes the keyboard from every window, as when the user turns to
    // another program.
    void unfocus() const;

    // The keysym of a key name: "a" to "z", "0" to "9", "Tab", "space",
    // "Return", "Escape", "Menu", "F10", "Down", "Shift".
    static std::optional<std::uint32_t> Keysym(const std::string& name);
    // The key that types the keysym unshifted; none when no key does.
    std::optional<std::uint8_t> keycode(std::uint32_t keysym) const;
    // Presses and releases the key, with Shift held when asked.
    void pressKey(std::uint8_t keycode, bool shift = false) const;
    // Presses the keys one after the other, then releases them the other
    // way round: one chord, as Shift+F10.
    void pressChord(const std::vector<std::uint8_t>& keycodes) const;
    // Gives the window the keyboard and presses the keys of a comma-separated
    // list of key names ("a,b,Tab"; empty for none), each after the last
    // one's work had `pause`. Names joined by "+" are one chord
    // ("Shift+F10"). False, having pressed nothing, when a name has no key.
    bool typeKeys(Window window, const std::string& names, std::chrono::milliseconds pause) const;

    // Moves the pointer to a position on the screen.
    void movePointer(int x, int y) const;
    // Presses and releases the left button where the pointer is.
    void clickButton() const;

    // A property of 32-bit values (cardinals, windows, atoms); empty when the
    // window has none of that name.
    std::vector<std::uint32_t> cardinals(Window window, const char* name) const;
    // Whether a window manager has taken the screen (it names its check
    // window on the root window).
    bool isManaged() const { return !cardinals(m_root, "_NET_SUPPORTING_WM_CHECK").empty(); }

private:
    xcb_connection_t* m_connection = nullptr;
    Window m_root = 0;
    int m_width = 0;
    int m_height = 0;
    std::uint32_t m_netName = 0;
    std::uint8_t m_minKeycode = 0;
    int m_keysymsPerKeycode = 0;
    std::vector<std::uint32_t> m_keysyms;
    std::optional<std::uint8_t> m_shift;

    std::string property(Window window, std::uint32_t property) const;
};
