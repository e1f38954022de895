// SPDX-License-Identifier: MIT
#include "tests/support/x_display.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Finds, watches and drives the windows of an X server over one xcb connection, with fake key and
// pointer input going through the XTEST extension. The constructor fetches the root window, the
// screen size and the keyboard map once, and the other methods work from these. Queries wait for
// the server's answer and read a failed request as an empty or false result, while actions are
// queued and flushed before the method returns. Closing a window is a polling loop over the title
// search and the visibility query; typing turns key names into keysyms, then keycodes, then
// chords.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Owns a reply that xcb allocated with malloc, hence free as the deleter. A null reply, from a
// failed request, is held as it is and never passed to free.
template <class T> Reply<T> Take(T* reply) {
    return Reply<T>(reply, &std::free);
}

constexpr std::uint32_t kShiftLeft = 0xffe1;
constexpr auto kPollStep = std::chrono::milliseconds(20);

} // namespace

XDisplay::XDisplay(const std::string& display) {
    int screenNumber = 0;
    // A null name makes xcb read DISPLAY. xcb_connect returns an object even when it fails, so the
    // error check decides, and the destructor disconnects in either case. The number after the dot
    // picks the screen: ":3.1" gives 1.
    m_connection = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    // No such screen: m_root stays 0, which is what isValid() tests.
    if (!screens.rem)
        return;
    m_width = screens.data->width_in_pixels;
    m_height = screens.data->height_in_pixels;
    m_netName = atom("_NET_WM_NAME");

    m_minKeycode = setup->min_keycode;
    // Both ends count: keycodes 8 to 255 make 248, which still fits the request's one-byte field.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = Take(
        xcb_get_keyboard_mapping_reply(m_connection,
                                       xcb_get_keyboard_mapping(m_connection, setup->min_keycode,
                                                                static_cast<std::uint8_t>(count)),
                                       nullptr));
    if (mapping) {
        m_keysymsPerKeycode = mapping->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        // A flat table with one row of keysyms_per_keycode entries for each keycode, starting at
        // the lowest. Without a mapping it stays empty: the display is still valid, but no key is
        // found.
        m_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
    }
    m_root = screens.data->root;
    // Looked up last, since keycode() reads the table and the lowest keycode set above.
    m_shift = keycode(kShiftLeft);
}

XDisplay::~XDisplay() {
    xcb_disconnect(m_connection);
}

std::uint32_t XDisplay::atom(const char* name) const {
    // The 0 has the server create a name it does not know yet, so XCB_ATOM_NONE comes back only
    // when the request fails.
    const auto reply = Take(xcb_intern_atom_reply(
        m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string XDisplay::property(Window window, std::uint32_t property) const {
    const auto reply = Take(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::vector<std::uint32_t> XDisplay::cardinals(Window window, const char* name) const {
    const auto reply =
        Take(xcb_get_property_reply(m_connection,
                                    xcb_get_property(m_connection, 0, window, atom(name),
                                                     XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 22),
                                    nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 12 bytes are 3 values.
    return std::vector<std::uint32_t>(values,
                                      values + xcb_get_property_value_length(reply.get()) / 4);
}

bool XDisplay::isViewable(Window window) const {
    const auto reply = Take(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped. A destroyed window gives an
    // error and no reply, so it counts as not viewable too, which closeWindow() relies on.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<XDisplay::Window> XDisplay::windowsTitled(const std::string& title) const {
    std::vector<Window> found;
    if (!isValid())
        return found;
    const auto tree =
        Take(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
    const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = children[i];
        // Visibility goes first to spare hidden windows the title queries. Either title property
        // may match, as a program may set just one of them.
        if (isViewable(w) &&
            (property(w, m_netName) == title || property(w, XCB_ATOM_WM_NAME) == title))
            found.push_back(w);
    }
    return found;
}

std::vector<XDisplay::Window> XDisplay::waitForWindows(const std::string& title, std::size_t count,
                                                       std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        std::vector<Window> found = windowsTitled(title);
        // Checked after the search, so that even a timeout of zero looks once.
        if (found.size() >= count || Clock::now() >= deadline)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void XDisplay::askToClose(Window window) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

XDisplay::Closing XDisplay::closeWindow(const std::string& title,
                                        std::chrono::milliseconds timeout) const {
    Closing result;
    const std::vector<Window> found = waitForWindows(title, 1, timeout);
    if (found.empty())
        return result;
    result.appeared = true;
    const Window target = found.front();
    // With a timeout of 20 s the window is asked every 5 s, about four times; with 4 s a quarter
    // would be 1 s, so the 2 s minimum holds.
    const auto retryAfter = std::max(std::chrono::milliseconds(2000), timeout / 4);
    const auto closeDeadline = Clock::now() + timeout;
    while (Clock::now() < closeDeadline) {
        askToClose(target);
        ++result.requests;
        const auto retry = Clock::now() + retryAfter;
        while (Clock::now() < retry) {
            if (!isViewable(target)) {
                result.closed = true;
                return result;
            }
            std::this_thread::sleep_for(kPollStep);
        }
    }
    return result;
}

void XDisplay::focus(Window window) const {
    // Should the window stop being viewable, the keyboard goes to whichever window the pointer is
    // in.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

void XDisplay::unfocus() const {
    focus(XCB_NONE);
}

std::optional<std::uint32_t> XDisplay::Keysym(const std::string& name) {
    if (name == "Tab")
        return 0xff09;
    if (name == "Return")
        return 0xff0d;
    if (name == "space")
        return 0x20;
    if (name == "Escape")
        return 0xff1b;
    if (name == "Menu")
        return 0xff67;
    if (name == "F10")
        return 0xffc7;
    if (name == "Down")
        return 0xff54;
    if (name == "Shift")
        return kShiftLeft;
    // The keysyms of these characters equal their ASCII codes: "a" is 0x61. Capitals have no name
    // here; they are typed as a chord such as "Shift+a".
    if (name.size() == 1 &&
        ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<std::uint32_t>(name[0]);
    return std::nullopt;
}

std::optional<std::uint8_t> XDisplay::keycode(std::uint32_t keysym) const {
    const std::size_t per = static_cast<std::size_t>(m_keysymsPerKeycode);
    for (std::size_t k = 0; per > 0 && k * per < m_keysyms.size(); ++k) {
        // Only the first column of each row is compared, the key's unshifted symbol. With 7
        // columns and a lowest keycode of 8, a match at index 210 is row 30, so keycode 38.
        if (m_keysyms[k * per] == keysym)
            return static_cast<std::uint8_t>(m_minKeycode + k);
    }
    return std::nullopt;
}

void XDisplay::pressKey(std::uint8_t keycode, bool shift) const {
    // On a keyboard map without a Shift key, the key is pressed unshifted.
    const bool withShift = shift && m_shift;
    if (withShift)
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, *m_shift, XCB_CURRENT_TIME, m_root, 0, 0,
                            0);
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    if (withShift)
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, *m_shift, XCB_CURRENT_TIME, m_root, 0, 0,
                            0);
    xcb_flush(m_connection);
}

void XDisplay::pressChord(const std::vector<std::uint8_t>& keycodes) const {
    for (const std::uint8_t key : keycodes)
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    for (auto key = keycodes.rbegin(); key != keycodes.rend(); ++key)
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_flush(m_connection);
}

bool XDisplay::typeKeys(Window window, const std::string& names,
                        std::chrono::milliseconds pause) const {
    // All names are resolved before the first key goes down, so that an unknown name leaves the
    // window untouched.
    std::vector<std::vector<std::uint8_t>> chords;
    for (std::size_t start = 0; start < names.size();) {
        // For "a,Shift+F10" the entries are 0 to 1 and 2 to 11; the last has no comma, so its end
        // is clipped to the size. Empty entries, as in "a,,b", are skipped.
        const std::size_t end = std::min(names.find(',', start), names.size());
        if (end > start) {
            // "Shift+F10": the keys of a chord go down in turn and up the other way.
            std::vector<std::uint8_t> chord;
            for (std::size_t from = start; from < end;) {
                // Clipped to the entry's end, so that a "+" in a later entry is not taken for this
                // one's.
                const std::size_t to = std::min(names.find('+', from), end);
                const std::optional<std::uint32_t> keysym = Keysym(names.substr(from, to - from));
                const std::optional<std::uint8_t> key = keysym ? keycode(*keysym) : std::nullopt;
                if (!key)
                    return false;
                chord.push_back(*key);
                from = to + 1;
            }
            chords.push_back(std::move(chord));
        }
        start = end + 1;
    }
    // Nothing to press: the keyboard focus stays where it was.
    if (chords.empty())
        return true;
    focus(window);
    std::this_thread::sleep_for(pause);
    for (const std::vector<std::uint8_t>& chord : chords) {
        pressChord(chord);
        std::this_thread::sleep_for(pause);
    }
    return true;
}

void XDisplay::movePointer(int x, int y) const {
    // The detail 0 makes the position absolute on the root window; 1 would make it relative to the
    // pointer.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_flush(m_connection);
}

void XDisplay::clickButton() const {
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_flush(m_connection);
}
