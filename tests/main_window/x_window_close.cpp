// SPDX-License-Identifier: MIT
// Asks a top-level window of the X display to close, as a window manager does
// for the close box or Alt+F4: x_window_close TITLE [TIMEOUT_MS]
// Waits until a mapped window with that title exists, sends it
// WM_DELETE_WINDOW and exits 0 once it is gone; exits 1 when none appears
// within the time, or it stays open for as long again. A window that is still
// there after a quarter of that time (at least two seconds) is asked again.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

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

// A mapped top-level window with that title, or none.
xcb_window_t FindWindow(xcb_connection_t* c, xcb_window_t root, const std::string& title,
                        xcb_atom_t netName) {
    const auto tree = Take(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
    const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = children[i];
        if (IsViewable(c, w) &&
            (Property(c, w, netName) == title || Property(c, w, XCB_ATOM_WM_NAME) == title))
            return w;
    }
    return XCB_WINDOW_NONE;
}

void SendDelete(xcb_connection_t* c, xcb_window_t w, xcb_atom_t protocols,
                xcb_atom_t deleteWindow) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x_window_close TITLE [TIMEOUT_MS]\n");
        return 2;
    }
    const std::string title = argv[1];
    const long timeoutMs = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 15000;

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x_window_close: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(c, "WM_DELETE_WINDOW");
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    xcb_window_t target = XCB_WINDOW_NONE;
    while (target == XCB_WINDOW_NONE && std::chrono::steady_clock::now() < deadline) {
        target = FindWindow(c, root, title, netName);
        if (target == XCB_WINDOW_NONE)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (target == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "x_window_close: no window titled %s appeared\n", title.c_str());
        xcb_disconnect(c);
        return 1;
    }
    // Asked again, as a user clicks the close box again, until the window is
    // gone; how often it took is told, since once should be enough. A loaded
    // machine may take a while to close it, which is not the same as ignoring
    // the request.
    const auto retryAfter = std::chrono::milliseconds(std::max(2000L, timeoutMs / 4));
    const auto closeDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int requests = 1; std::chrono::steady_clock::now() < closeDeadline; ++requests) {
        SendDelete(c, target, protocols, deleteWindow);
        const auto retry = std::chrono::steady_clock::now() + retryAfter;
        while (std::chrono::steady_clock::now() < retry) {
            if (!IsViewable(c, target)) {
                if (requests > 1)
                    std::fprintf(stderr, "x_window_close: closed after %d requests\n", requests);
                xcb_disconnect(c);
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::fprintf(stderr, "x_window_close: the window titled %s did not close\n", title.c_str());
    xcb_disconnect(c);
    return 1;
}
