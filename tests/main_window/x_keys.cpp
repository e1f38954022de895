// SPDX-License-Identifier: MIT
// Types into a window of the X display, as a user at the keyboard would:
//   x_keys TITLE KEYS [UNTIL_TITLE [UNTIL_COUNT]]
// Waits until a mapped top-level window titled TITLE exists, gives it the
// keyboard and presses the keys of KEYS, a comma-separated list of key names
// ("a" to "z", "0" to "9", "Tab", "space", "Return", "Escape", "Menu",
// "F10", "Down", "Shift"; keys joined by "+" are one chord, as "Shift+F10";
// empty for none), one after another. With UNTIL_TITLE it then waits until
// UNTIL_COUNT (1 unless given) mapped windows carry that title, the window
// the keys opened. Exits 0 when all of it happened within 30 seconds a step,
// 1 otherwise.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kStepTimeout = std::chrono::seconds(30);
// A key lands on its own, after what the last one did was handled.
constexpr auto kKeyPause = std::chrono::milliseconds(60);

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T> Reply<T> Take(T* reply) {
    return Reply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto reply = Take(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    const auto reply = Take(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

bool IsViewable(xcb_connection_t* c, xcb_window_t w) {
    const auto reply =
        Take(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The mapped top-level windows with that title, in stacking order.
std::vector<xcb_window_t> FindWindows(xcb_connection_t* c, xcb_window_t root,
                                      const std::string& title, xcb_atom_t netName) {
    std::vector<xcb_window_t> found;
    const auto tree = Take(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
    const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = children[i];
        if (IsViewable(c, w) &&
            (Property(c, w, netName) == title || Property(c, w, XCB_ATOM_WM_NAME) == title))
            found.push_back(w);
    }
    return found;
}

std::vector<xcb_window_t> WaitForWindows(xcb_connection_t* c, xcb_window_t root,
                                         const std::string& title, xcb_atom_t netName,
                                         std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
    for (;;) {
        std::vector<xcb_window_t> found = FindWindows(c, root, title, netName);
        if (found.size() >= count || std::chrono::steady_clock::now() >= deadline)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::optional<uint32_t> Keysym(const std::string& name) {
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
        return 0xffe1;
    if (name.size() == 1 &&
        ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<uint32_t>(name[0]);
    return std::nullopt;
}

std::optional<xcb_keycode_t> Keycode(xcb_connection_t* c, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = Take(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr));
    if (!mapping)
        return std::nullopt;
    const int per = mapping->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int total = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int k = 0; per > 0 && k * per < total; ++k) {
        if (keysyms[k * per] == keysym)
            return static_cast<xcb_keycode_t>(setup->min_keycode + k);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x_keys TITLE KEYS [UNTIL_TITLE [UNTIL_COUNT]]\n");
        return 2;
    }
    const std::string title = argv[1];
    std::vector<std::string> keys;
    std::istringstream list(argv[2]);
    for (std::string key; std::getline(list, key, ',');) {
        if (!key.empty())
            keys.push_back(key);
    }
    const std::string untilTitle = argc > 3 ? argv[3] : "";
    const std::size_t untilCount = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 1;

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x_keys: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");

    const std::vector<xcb_window_t> targets = WaitForWindows(c, root, title, netName, 1);
    if (targets.empty()) {
        std::fprintf(stderr, "x_keys: no window titled %s appeared\n", title.c_str());
        xcb_disconnect(c);
        return 1;
    }
    if (!keys.empty()) {
        // There is no window manager: the keyboard goes where it is given.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, targets.front(), XCB_CURRENT_TIME);
        xcb_flush(c);
        std::this_thread::sleep_for(kKeyPause);
    }
    for (const std::string& chord : keys) {
        // "Shift+F10": the keys of a chord go down in turn and up the other way.
        std::vector<xcb_keycode_t> codes;
        std::istringstream parts(chord);
        for (std::string key; std::getline(parts, key, '+');) {
            const std::optional<uint32_t> keysym = Keysym(key);
            const std::optional<xcb_keycode_t> keycode =
                keysym ? Keycode(c, *keysym) : std::nullopt;
            if (!keycode) {
                std::fprintf(stderr, "x_keys: no key for %s\n", key.c_str());
                xcb_disconnect(c);
                return 2;
            }
            codes.push_back(*keycode);
        }
        for (const xcb_keycode_t code : codes)
            xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, root, 0, 0, 0);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            xcb_test_fake_input(c, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_flush(c);
        std::this_thread::sleep_for(kKeyPause);
    }
    if (!untilTitle.empty() &&
        WaitForWindows(c, root, untilTitle, netName, untilCount).size() < untilCount) {
        std::fprintf(stderr, "x_keys: no window titled %s appeared after the keys\n",
                     untilTitle.c_str());
        xcb_disconnect(c);
        return 1;
    }
    xcb_disconnect(c);
    return 0;
}
