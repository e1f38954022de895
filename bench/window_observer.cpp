// SPDX-License-Identifier: MIT
#include "bench/window_observer.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace talvenik::bench {

namespace {

// Turns the X server's event stream into timings: when top-level windows appear, when they are
// first drawn on, and when or how often a screen area changes. One connection carries it all.
// handleNextEvent() reads one event, stamps it and passes it to handle(), which updates m_windows
// and the damage counters; the waiting methods loop over it and read that state. Nothing runs in
// the background, so events are stamped only while one of these methods is running. Input methods
// therefore handle events during their pauses instead of sleeping.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// XCB replies are allocated with malloc and belong to the caller. A null reply is fine here, since
// unique_ptr skips its deleter for null.
template <class T> Reply<T> Adopt(T* reply) {
    return Reply<T>(reply, &std::free);
}

// TALVENIK_BENCH_TRACE=1 prints every window and drawing seen, to check
// what a figure was taken from.
const bool kTrace = std::getenv("TALVENIK_BENCH_TRACE") != nullptr;
const auto kTraceStart = std::chrono::steady_clock::now();

double TraceMs(std::chrono::steady_clock::time_point at) {
    return std::chrono::duration<double, std::milli>(at - kTraceStart).count();
}

} // namespace

WindowObserver::WindowObserver(const std::string& display) : m_display(display) {
    if (display.empty() || !m_display.isValid())
        throw std::runtime_error("cannot connect to the X server " + display);
    m_connection = m_display.connection();
    m_root = m_display.root();
    m_screen = {0, 0, m_display.width(), m_display.height()};

    // These replies stay in XCB's own cache and must not be freed, so they are not passed to
    // Adopt.
    const xcb_query_extension_reply_t* damage =
        xcb_get_extension_data(m_connection, &xcb_damage_id);
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (!damage || !damage->present || !test || !test->present)
        throw std::runtime_error("the X server lacks the DAMAGE or XTEST extension");
    // The server assigns extension event numbers at run time, so handle() compares against this
    // value rather than using a case label.
    m_damageEvent = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
    // The damage extension serves only clients that have told their version.
    Adopt(xcb_damage_query_version_reply(
        m_connection,
        xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    // Damage on the root window reports drawing in every window on it, each
    // rectangle as it is drawn.
    m_damage = xcb_generate_id(m_connection);
    // At the raw level reports keep coming without the damage being subtracted after each one, as
    // the other levels would need.
    xcb_damage_create(m_connection, m_damage, m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Selects create, configure, map, unmap and destroy events for the root's direct children.
    // Windows that already exist produce no create event and so are not tracked.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

WindowObserver::~WindowObserver() = default;

// Clearing comes after draining, because a queued create event would otherwise put an old window
// back in the list.
void WindowObserver::reset() {
    // Events still queued belong to the previous program.
    while (handleNextEvent(Clock::now())) {
    }
    m_windows.clear();
}

// The queue is read before the deadline is checked, so an event already waiting is handled even
// when the deadline has passed. reset() relies on this to drain with a deadline of now.
bool WindowObserver::handleNextEvent(Clock::time_point deadline) {
    for (;;) {
        xcb_flush(m_connection);
        if (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            handle(event, Clock::now());
            std::free(event);
            return true;
        }
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("lost the connection to the X server");
        const auto now = Clock::now();
        if (now >= deadline)
            return false;
        // Rounded up: with 0.4 ms left, rounding down would give poll a timeout of 0 and spin
        // until the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        pollfd p{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        // The result is not needed: after a timeout, a signal or new data, the loop checks the
        // queue and the clock again.
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

// The pointer is good only until m_windows next grows or shrinks.
WindowObserver::Window* WindowObserver::find(std::uint32_t id) {
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [id](const Window& w) { return w.id == id; });
    return it == m_windows.end() ? nullptr : &*it;
}

void WindowObserver::handle(const void* generic, Clock::time_point at) {
    const auto* event = static_cast<const xcb_generic_event_t*>(generic);
    // The top bit marks events sent by another client with SendEvent; masking it leaves the event
    // number.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == m_damageEvent) {
        const auto* e = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
        const ScreenRect area{e->area.x, e->area.y, e->area.width, e->area.height};
        if (kTrace)
            std::fprintf(stderr, "%10.3f damage %dx%d+%d+%d\n", TraceMs(at), area.width,
                         area.height, area.x, area.y);
        // Only the first drawing after mapping sets paintedAt. The test is by rectangle alone, so
        // one drawing can mark several overlapping windows. Edges that merely touch do not count:
        // a window 100 wide at x 0 is not hit by an area starting at x 100.
        for (Window& w : m_windows) {
            if (w.mapped && !w.painted && w.rect.intersects(area)) {
                w.painted = true;
                w.paintedAt = at;
            }
        }
        // m_countArea is set only while waitForQuiet() or countPaints() runs; otherwise drawings
        // leave the counters alone.
        if (m_countArea && m_countArea->intersects(area)) {
            ++m_damageCount;
            m_lastDamageAt = at;
        }
        return;
    }
    switch (type) {
    case XCB_CREATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (kTrace)
            std::fprintf(stderr, "%10.3f create 0x%x %dx%d+%d+%d%s%s\n", TraceMs(at), e->window,
                         e->width, e->height, e->x, e->y, e->parent == m_root ? "" : " (child)",
                         e->override_redirect ? " override-redirect" : "");
        // Override-redirect windows, typically menus and tooltips, are left out, as are child
        // windows.
        if (e->parent == m_root && !e->override_redirect)
            m_windows.push_back(
                {e->window, {e->x, e->y, e->width, e->height}, false, false, false, {}, {}});
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        // Keeps the rectangle current, since later damage is matched against it and
        // waitForFirstPaint() returns it.
        if (Window* w = e->event == m_root ? find(e->window) : nullptr)
            w->rect = {e->x, e->y, e->width, e->height};
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (kTrace && e->event == m_root)
            std::fprintf(stderr, "%10.3f map 0x%x\n", TraceMs(at), e->window);
        if (Window* w = e->event == m_root ? find(e->window) : nullptr) {
            w->mapped = true;
            w->mappedAt = at;
        }
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
        if (Window* w = e->event == m_root ? find(e->window) : nullptr)
            w->mapped = false;
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        std::erase_if(m_windows, [e](const Window& w) { return w.id == e->window; });
        break;
    }
    default:
        break;
    }
}

std::optional<WindowObserver::PaintedWindow>
WindowObserver::waitForFirstPaint(Clock::time_point deadline) {
    for (;;) {
        Window* first = nullptr;
        // The list is scanned before waiting, so a window painted during an earlier call is
        // returned at once. The earliest paint wins; if one drawing marked two windows, their
        // times are equal and the strict comparison keeps the one created first.
        for (Window& w : m_windows)
            if (w.painted && !w.reported && (!first || w.paintedAt < first->paintedAt))
                first = &w;
        if (first) {
            first->reported = true;
            return PaintedWindow{first->id, first->rect, first->mappedAt, first->paintedAt};
        }
        if (!handleNextEvent(deadline))
            return std::nullopt;
    }
}

bool WindowObserver::waitForQuiet(const ScreenRect& area, std::chrono::milliseconds quiet,
                                  Clock::time_point deadline) {
    m_countArea = area;
    // Quiet is measured from the call itself, so an area that is already still takes the full
    // period to settle.
    m_lastDamageAt = Clock::now();
    bool settled = false;
    for (;;) {
        // Recomputed each round because handle() moves m_lastDamageAt. With quiet at 50 ms, a
        // drawing at 30 ms moves the end from 50 to 80 ms.
        const auto until = m_lastDamageAt + quiet;
        if (Clock::now() >= until) {
            settled = true;
            break;
        }
        if (Clock::now() >= deadline)
            break;
        handleNextEvent(std::min(until, deadline));
    }
    m_countArea.reset();
    return settled;
}

int WindowObserver::countPaints(const ScreenRect& area, std::chrono::milliseconds duration) {
    m_countArea = area;
    m_damageCount = 0;
    const auto deadline = Clock::now() + duration;
    while (handleNextEvent(deadline)) {
    }
    m_countArea.reset();
    return m_damageCount;
}

void WindowObserver::focus(std::uint32_t window) {
    m_display.focus(window);
}

void WindowObserver::unfocus() {
    m_display.unfocus();
}

void WindowObserver::handleFor(std::chrono::milliseconds duration) {
    const auto until = Clock::now() + duration;
    while (handleNextEvent(until)) {
    }
}

void WindowObserver::type(std::string_view text) {
    // The cast keeps a negative char out of isupper, where it would be undefined. For ASCII, the X
    // key symbol equals the character code, so 'A' looks up 0x61 and is pressed with Shift.
    for (char c : text) {
        // An upper-case letter is its lower-case key with Shift.
        const auto u = static_cast<unsigned char>(c);
        const bool shift = std::isupper(u) != 0;
        const auto key = m_display.keycode(static_cast<std::uint32_t>(shift ? std::tolower(u) : u));
        if (!key)
            throw std::runtime_error(std::string("no key types '") + c + "'");
        m_display.pressKey(*key, shift);
        // A brisk typist: each key lands on its own, after the last one's repaint.
        handleFor(std::chrono::milliseconds(30));
    }
}

void WindowObserver::click(int x, int y) {
    m_display.movePointer(x, y);
    // Gives the program time to react to the pointer's arrival before the button goes down.
    handleFor(std::chrono::milliseconds(30));
    m_display.clickButton();
    handleFor(std::chrono::milliseconds(30));
}

void WindowObserver::requestClose(std::uint32_t window) {
    m_display.askToClose(window);
}

} // namespace talvenik::bench
