// SPDX-License-Identifier: MIT
// A key as the user types it, measured from outside: on a private X server
// with a window manager, keys are pressed through the X test extension about
// 100 to 150 ms apart, a 12-byte name typed and erased again, several rounds,
// and each key is timed from its press to the last repaint of the program's
// window (damage on that window, settled: nothing more drawn for a quiet
// while). TALVENIK takes turns run by run with a bare field (a line edit and
// one label that follows it, same font and window size). Reported per
// program: the median and the 99th percentile of a key, the repaint
// rectangles and the CPU time a key costs.
//
//   typing_bench [--runs N] [--rounds R] [--program PATH] [--baseline PATH]
//
// Budget: TALVENIK's median at most 1.25 times the bare field's, and its 99th
// percentile (the median of the runs' 99th percentiles) at most 1.25 times
// the bare field's; exits with 1 when either is missed.

#include "bench/key_trail.h"
#include "bench/options.h"
#include "bench/program_launch.h"
#include "bench/stats.h"
#include "tests/support/child_process.h"
#include "tests/support/window_manager.h"
#include "tests/support/x_display.h"
#include "tests/support/x_server.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace talvenik::bench;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double kBudget = 1.25;
// A key has settled when its window drew nothing for this long; shorter than
// the shortest gap between two keys.
constexpr milliseconds kQuiet(40);
// A key that drew nothing by then counts as unpainted.
constexpr milliseconds kNoPaint(90);
constexpr int kShortestGapMs = 100;
constexpr int kLongestGapMs = 150;
constexpr std::uint32_t kBackSpace = 0xff08;
// TALVENIK_BENCH_TRACE=1 prints when each rectangle of a key arrived, in ms
// after the press.
const bool kTrace = std::getenv("TALVENIK_BENCH_TRACE") != nullptr;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> Adopt(T* reply) {
    return Reply<T>(reply, &std::free);
}

struct Key {
    double ms = 0;    // press to the last repaint
    double cpuMs = 0; // the program's, all threads
    int rects = 0;    // damage rectangles on its window
    bool painted = false;
};

struct RunResult {
    std::vector<Key> keys;
    int strayRects = 0; // drawn between keys, after one had settled
};

// The program's window as a window manager hands it out, and every
// rectangle drawn in it.
class WindowDamage {
public:
    explicit WindowDamage(const XDisplay& display) : m_display(display) {
        xcb_connection_t* c = m_display.connection();
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
        if (!damage || !damage->present)
            throw std::runtime_error("the X server lacks the DAMAGE extension");
        m_damageEvent = static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
        // The damage extension serves only clients that have told their version.
        Adopt(xcb_damage_query_version_reply(
            c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
    }

    // The first window the window manager lists as a client: the benchmark
    // runs one program at a time, so it is the program's, also when the
    // program runs under a profiler that started it (another process).
    std::optional<std::uint32_t> waitForClient(Clock::time_point deadline) const {
        for (;;) {
            const std::vector<std::uint32_t> clients =
                m_display.cardinals(m_display.root(), "_NET_CLIENT_LIST");
            if (!clients.empty())
                return clients.front();
            if (Clock::now() >= deadline)
                return std::nullopt;
            drainFor(milliseconds(10));
        }
    }

    // Asks the window manager to activate the window, as a click on it
    // would, and waits until it is the active one.
    bool activate(std::uint32_t window, Clock::time_point deadline) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_display.atom("_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2; // from a pager: no focus-stealing rules apply
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_display.connection(), 0, m_display.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_display.connection());
        for (;;) {
            const auto active = m_display.cardinals(m_display.root(), "_NET_ACTIVE_WINDOW");
            if (!active.empty() && active.front() == window)
                return true;
            if (Clock::now() >= deadline)
                return false;
            drain(milliseconds(10));
        }
    }

    void watch(std::uint32_t window) {
        xcb_connection_t* c = m_display.connection();
        m_damage = xcb_generate_id(c);
        xcb_damage_create(c, m_damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(c);
        m_rects.clear();
    }

    void unwatch() {
        xcb_damage_destroy(m_display.connection(), m_damage);
        xcb_flush(m_display.connection());
        m_damage = 0;
    }

    // Handles events until `until`; the damage rectangles seen are kept.
    void drain(Clock::time_point until) {
        xcb_connection_t* c = m_display.connection();
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                const auto at = Clock::now();
                if ((event->response_type & 0x7f) == m_damageEvent)
                    m_rects.push_back(at);
                std::free(event);
            }
            if (xcb_connection_has_error(c))
                throw std::runtime_error("lost the connection to the X server");
            const auto now = Clock::now();
            if (now >= until)
                return;
            // An event wakes the poll at once, so the times of the rectangles
            // are not rounded; only the end of the wait is, up to a millisecond.
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::chrono::ceil<milliseconds>(until - now).count()));
        }
    }
    void drain(milliseconds length) { drain(Clock::now() + length); }

    // Handles events until nothing was drawn for `quiet` (false when the
    // deadline passed first).
    bool waitForQuiet(milliseconds quiet, Clock::time_point deadline) {
        auto last = Clock::now();
        for (;;) {
            const std::size_t seen = m_rects.size();
            drain(std::min(last + quiet, deadline));
            if (m_rects.size() != seen) {
                last = m_rects.back();
                continue;
            }
            if (Clock::now() >= last + quiet)
                return true;
            if (Clock::now() >= deadline)
                return false;
        }
    }

    // The damage rectangles seen since the last call, by arrival.
    std::vector<Clock::time_point> take() { return std::exchange(m_rects, {}); }

private:
    void drainFor(milliseconds length) const {
        // Outside a watch nothing is kept: events only need handling.
        xcb_connection_t* c = m_display.connection();
        while (xcb_generic_event_t* event = xcb_poll_for_event(c))
            std::free(event);
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, static_cast<int>(length.count()));
    }

    const XDisplay& m_display;
    std::uint8_t m_damageEvent = 0;
    std::uint32_t m_damage = 0;
    std::vector<Clock::time_point> m_rects;
};

class Bench {
public:
    Bench()
        : m_server(kBenchScreen), m_folder("talvenik-typing-bench"), m_display(DisplayOf(m_server)),
          m_damage(m_display) {
        if (!m_display.isValid())
            throw std::runtime_error("cannot connect to the X server");
        if (WindowManager::ProgramPath().empty())
            throw std::runtime_error("openbox is not installed (scripts/install-deps)");
        // The window manager keeps its files in the work folder.
        ChildProcess::Options wm = ProgramLaunch(m_folder, m_server.display(), log());
        const std::string home = m_folder.path().string();
        wm.env.push_back({"HOME", home});
        wm.env.push_back({"XDG_CONFIG_HOME", home + "/config"});
        wm.env.push_back({"XDG_CACHE_HOME", home + "/cache"});
        wm.env.push_back({"XDG_DATA_HOME", home + "/data"});
        m_windowManager = std::make_unique<WindowManager>(m_server.display(), wm);
        if (!m_windowManager->isRunning())
            throw std::runtime_error("openbox did not come up" + errors());
        for (char c = 'a'; c <= 'z'; ++c)
            m_letters[c - 'a'] = keycode(static_cast<std::uint32_t>(c));
        m_backSpace = keycode(kBackSpace);
    }

    RunResult run(const Program& program, int rounds) {
        std::error_code error;
        std::filesystem::remove(m_folder.path() / "TALVENIK.INI", error);
        ChildProcess child({program.path}, ProgramLaunch(m_folder, m_server.display(), log()));
        if (!child.started())
            throw std::runtime_error("cannot start " + program.path);
        const auto window = m_damage.waitForClient(Clock::now() + milliseconds(15000));
        if (!window) {
            std::string state = ProcessState(child);
            if (!child.exited())
                state += unlistedWindows(child.pid());
            throw std::runtime_error(program.label + " showed no window within 15 s (" + state +
                                     ")" + errors());
        }
        m_damage.watch(*window);
        // Shown, given the keyboard, then a moment before anyone types; the
        // caret blinks every half second, so a fifth of one is quiet.
        m_damage.waitForQuiet(milliseconds(300), Clock::now() + milliseconds(5000));
        if (!m_damage.activate(*window, Clock::now() + milliseconds(5000)))
            throw std::runtime_error(program.label + "'s window was not made active");
        m_damage.waitForQuiet(milliseconds(200), Clock::now() + milliseconds(3000));
        m_damage.drain(milliseconds(200));
        m_damage.take();

        RunResult result;
        KeyTrail trail("abcdefghijklmnopqrstuvwxyz");
        std::uint64_t gapState = 7;
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < KeyTrail::kRoundKeys; ++i) {
                const char k = trail.next();
                gapState = gapState * 6364136223846793005u + 1442695040888963407u;
                const milliseconds gap(
                    kShortestGapMs +
                    static_cast<int>((gapState >> 33) % (kLongestGapMs - kShortestGapMs + 1)));
                result.keys.push_back(press(child.pid(), k ? m_letters[k - 'a'] : m_backSpace, gap,
                                            result.strayRects));
            }
        }
        m_damage.unwatch();
        m_display.askToClose(*window);
        if (!child.waitForExit(5000)) {
            child.kill();
            throw std::runtime_error(program.label + " did not end when its window was closed" +
                                     errors());
        }
        return result;
    }

private:
    Key press(pid_t pid, std::uint8_t keycode, milliseconds gap, int& stray) {
        Key key;
        const double cpuBefore = ProcessCpuMs(pid);
        const auto pressed = Clock::now();
        m_display.pressKey(keycode);
        m_damage.drain(pressed + kNoPaint);
        std::vector<Clock::time_point> rects = m_damage.take();
        if (!rects.empty()) {
            // Settled: nothing more for a quiet while after the last rectangle.
            for (;;) {
                m_damage.drain(rects.back() + kQuiet);
                std::vector<Clock::time_point> more = m_damage.take();
                if (more.empty())
                    break;
                rects.insert(rects.end(), more.begin(), more.end());
            }
            key.painted = true;
            key.ms = Ms(rects.back() - pressed);
        }
        key.rects = static_cast<int>(rects.size());
        if (kTrace) {
            std::cerr << "key " << (keycode == m_backSpace ? "BackSpace" : "letter") << ":";
            for (const auto at : rects)
                std::cerr << " " << Fixed(Ms(at - pressed), 3);
            std::cerr << "\n";
        }
        key.cpuMs = ProcessCpuMs(pid) - cpuBefore;
        m_damage.drain(pressed + gap);
        stray += static_cast<int>(m_damage.take().size());
        return key;
    }

    std::uint8_t keycode(std::uint32_t keysym) const {
        const auto key = m_display.keycode(keysym);
        if (!key)
            throw std::runtime_error("the X server's keyboard has no key for a name's letters");
        return *key;
    }

    // The program's own top-level windows (by _NET_WM_PID), which the window
    // manager did not list: whether it made its window at all.
    std::string unlistedWindows(pid_t pid) const {
        xcb_connection_t* c = m_display.connection();
        const auto tree =
            Adopt(xcb_query_tree_reply(c, xcb_query_tree(c, m_display.root()), nullptr));
        if (!tree)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        int own = 0;
        int mapped = 0;
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const auto owner = m_display.cardinals(children[i], "_NET_WM_PID");
            if (owner.empty() || owner.front() != static_cast<std::uint32_t>(pid))
                continue;
            ++own;
            mapped += m_display.isViewable(children[i]);
        }
        return "; " + std::to_string(own) + " top-level window(s) of its own, " +
               std::to_string(mapped) + " of them mapped, none listed by the window manager";
    }

    std::filesystem::path log() const { return m_folder.path() / "stderr.log"; }
    std::string errors() const { return ErrorsLogged(log()); }

    XServer m_server;
    WorkFolder m_folder;
    XDisplay m_display;
    WindowDamage m_damage;
    std::unique_ptr<WindowManager> m_windowManager;
    std::uint8_t m_letters[26]{};
    std::uint8_t m_backSpace = 0;
};

struct Summary {
    double median = 0; // of every key of every run
    double p99 = 0;    // the median of the runs' 99th percentiles
    double p99Low = 0; // and their spread
    double p99High = 0;
    double medianLow = 0; // the runs' medians, lowest and highest
    double medianHigh = 0;
    double rects = 0; // a key's, median
    double cpuMs = 0; // a key's, median
    int unpainted = 0;
    int stray = 0;
    std::size_t keys = 0;
};

Summary Summarise(const std::vector<RunResult>& runs) {
    Summary s;
    std::vector<double> all, rects, cpu, p99s, medians;
    for (const RunResult& run : runs) {
        std::vector<double> ms;
        for (const Key& k : run.keys) {
            if (!k.painted) {
                ++s.unpainted;
                continue;
            }
            ms.push_back(k.ms);
            rects.push_back(k.rects);
            cpu.push_back(k.cpuMs);
        }
        all.insert(all.end(), ms.begin(), ms.end());
        p99s.push_back(Percentile(ms, 0.99));
        medians.push_back(Median(ms));
        s.stray += run.strayRects;
        s.keys += run.keys.size();
    }
    s.median = Median(all);
    s.p99 = Median(p99s);
    s.p99Low = Min(p99s);
    s.p99High = Max(p99s);
    s.medianLow = Min(medians);
    s.medianHigh = Max(medians);
    s.rects = Median(rects);
    s.cpuMs = Median(cpu);
    return s;
}

struct Options {
    int runs = 3;
    int rounds = 5;
    std::string program = TALVENIK_PROGRAM;
    std::string baseline = TALVENIK_BARE_FIELD;
};

Options Parse(int argc, char** argv) {
    Options o;
    ReadOptions(argc, argv,
                {{"--runs", Count(o.runs)},
                 {"--rounds", Count(o.rounds)},
                 {"--program", Text(o.program)},
                 {"--baseline", Text(o.baseline)}});
    return o;
}

int Main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const Program talvenik{"TALVENIK", options.program};
    const Program bare{"bare field", options.baseline};
    Bench bench;
    // One unmeasured run each fills the page cache and the font caches.
    bench.run(talvenik, 1);
    bench.run(bare, 1);
    std::vector<RunResult> ours, theirs;
    for (int i = 0; i < options.runs; ++i) {
        // A B, then B A: the machine's drift falls on both alike.
        if (i % 2) {
            theirs.push_back(bench.run(bare, options.rounds));
            ours.push_back(bench.run(talvenik, options.rounds));
        } else {
            ours.push_back(bench.run(talvenik, options.rounds));
            theirs.push_back(bench.run(bare, options.rounds));
        }
    }
    const Summary a = Summarise(ours);
    const Summary b = Summarise(theirs);
    const double medianRatio = a.median / b.median;
    const double p99Ratio = a.p99 / b.p99;
    const bool met = medianRatio <= kBudget && p99Ratio <= kBudget && a.unpainted == 0;

    std::cout << "\n### Typing: X test key press to the window's last repaint\n\n"
              << options.runs << " runs each, taking turns, of " << options.rounds
              << " rounds: a 12-byte name typed and erased, keys 100 to 150 ms apart. "
                 "The 99th percentile is the median of the runs'; beside each figure the "
                 "lowest and highest of the runs.\n\n"
              << "| program | keys | median ms | runs' medians | p99 ms | runs' p99 | rects a key "
                 "| CPU ms a key | unpainted | drawn between keys |\n"
              << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    auto row = [](const Program& p, const Summary& s) {
        std::cout << "| " << p.label << " | " << s.keys << " | " << Fixed(s.median, 3) << " | "
                  << Fixed(s.medianLow, 3) << "-" << Fixed(s.medianHigh, 3) << " | "
                  << Fixed(s.p99, 3) << " | " << Fixed(s.p99Low, 3) << "-" << Fixed(s.p99High, 3)
                  << " | " << Fixed(s.rects, 0) << " | " << Fixed(s.cpuMs, 3) << " | "
                  << s.unpainted << " | " << s.stray << " |\n";
    };
    row(talvenik, a);
    row(bare, b);
    std::cout << "\n| ratio | value | budget |\n|---|---:|---|\n"
              << "| median | " << Fixed(medianRatio, 2) << " | "
              << (medianRatio <= kBudget ? "met" : "MISSED") << " (<= 1.25) |\n"
              << "| 99th percentile | " << Fixed(p99Ratio, 2) << " | "
              << (p99Ratio <= kBudget ? "met" : "MISSED") << " (<= 1.25) |\n"
              << "\n"
              << (met ? "All budgets met." : "A budget was MISSED.") << "\n";
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "typing_bench: " << e.what() << "\n";
        return 2;
    }
}
