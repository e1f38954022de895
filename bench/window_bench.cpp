// SPDX-License-Identifier: MIT
// TALVENIK against a bare dialog of the same size, measured from outside on a
// private X server: time from exec to the main window's first paint, peak
// resident memory of a run that types a name and closes, and how often the
// idle process wakes. The two programs take turns in every round, so that the
// machine's drift falls on both alike.
//
//   window_bench [--runs N] [--idle-seconds S] [--only start-up|memory|idle]
//                [--program PATH] [--baseline PATH]
//
// --program and --baseline put other programs in the two places, to find out
// where a difference comes from; --only runs one part.
//
// Prints the figures as Markdown tables and exits with 1 when a budget is
// missed.

#include "bench/options.h"
#include "bench/program_launch.h"
#include "bench/stats.h"
#include "bench/window_observer.h"
#include "resources/dialog_template.h"
#include "resources/mag_feed_dialog_ids.h"
#include "resources/main_dialog_ids.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace talvenik::bench;
namespace main_dialog = talvenik::res::main_dialog;
namespace mag_feed_dialog = talvenik::res::mag_feed_dialog;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

constexpr double kStartUpBudget = 1.2;
constexpr double kMemoryBudget = 1.25;
// Names a user might type; lower-case ASCII, which every keyboard map has.
constexpr std::string_view kTypedName = "hunter42";
constexpr std::string_view kStoredName = "Alice";

enum class Settings { None, WithName };

// A window is quiet when it has drawn nothing for longer than a caret's blink
// (half a second on, half off); the longest it may take to get there before an
// idle sample starts anyway.
constexpr milliseconds kQuiet(1500);
constexpr milliseconds kSettlingLimit(10000);

// How often the threads of the process were put on a CPU (the third field of
// each thread's schedstat): a sleeping thread that is woken counts one.
struct Switches {
    long all = 0;
    long main = 0;
    int threads = 0;
};

Switches ReadSwitches(pid_t pid) {
    Switches w;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
    std::error_code error;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        long long runtime = 0, waited = 0, slices = 0;
        if (!(in >> runtime >> waited >> slices))
            continue;
        w.all += static_cast<long>(slices);
        ++w.threads;
        if (task.path().filename() == std::to_string(pid))
            w.main = static_cast<long>(slices);
    }
    return w;
}

struct StartUp {
    double wallMs = 0; // fork to first paint
    double cpuMs = 0;  // run by the process until its first paint was seen
};

class Bench {
public:
    Bench() : m_server(kBenchScreen), m_observer(DisplayOf(m_server)), m_folder("talvenik-bench") {}

    // From the fork to the first drawing in the first window.
    StartUp startUp(const Program& program, Settings settings) {
        Run run = start(program, settings);
        StartUp result{Ms(run.window.firstPaint - run.child->startedAt()),
                       ProcessCpuMs(run.child->pid())};
        finish(run, program);
        return result;
    }

    // Peak resident set in KiB of a run that types a name and closes.
    long peakMemory(const Program& program) {
        Run run = start(program, Settings::None);
        m_observer.focus(run.window.window);
        m_observer.type(kTypedName);
        m_observer.waitForQuiet(run.window.rect, milliseconds(300),
                                Clock::now() + milliseconds(5000));
        finish(run, program);
        return run.child->maxRssKb();
    }

    struct Idle {
        // One wake-up is one burst of work: switches closer than 20 ms
        // together, such as a timer tick, its repaint and the X server's
        // reply to it, count once.
        int wakeups = 0;
        Switches switches;
        int paints = 0;
        bool ran = false;
        // From the keyboard given or taken to the last drawing before the
        // sample; settled is false when the window never stopped drawing.
        milliseconds settling{0};
        bool settled = true;
    };

    // Wake-ups while the window stands open and untouched. An active window
    // has the keyboard, as after the user clicked it; an inactive one lost it
    // to another program.
    Idle idle(const Program& program, bool active, milliseconds length) {
        Run run = start(program, Settings::WithName);
        if (active)
            m_observer.focus(run.window.window);
        else
            m_observer.unfocus();
        // Nothing happening starts when the window has settled: getting or
        // losing the keyboard repaints it, and a caret blinks a while before it
        // rests. How long that took is part of the result.
        const auto given = Clock::now();
        const bool settled =
            m_observer.waitForQuiet(m_observer.screen(), kQuiet, given + kSettlingLimit);
        const auto settling = std::chrono::duration_cast<milliseconds>(Clock::now() - given) -
                              (settled ? kQuiet : milliseconds(0));
        Idle result = sample(run, length);
        result.settled = settled;
        result.settling = settling;
        finish(run, program);
        return result;
    }

    // The same with the mag feed timer dialog open and its timer running.
    Idle idleWithTimer(const Program& program, milliseconds length) {
        Run run = start(program, Settings::WithName);
        m_observer.focus(run.window.window);
        click(run.window, main_dialog::kTemplateId, main_dialog::kMagFeedButton);
        const auto dialog = m_observer.waitForFirstPaint(Clock::now() + milliseconds(5000));
        if (!dialog) {
            finish(run, program, false);
            return {};
        }
        m_observer.focus(dialog->window);
        click(*dialog, mag_feed_dialog::kTemplateId, mag_feed_dialog::kStartStopButton);
        // The first tick lands one interval after the start.
        m_observer.countPaints(dialog->rect, milliseconds(1500));
        Idle result = sample(run, length);
        result.ran = result.paints > 0;
        result.settled = false; // it draws every second
        m_observer.requestClose(dialog->window);
        m_observer.countPaints(dialog->rect, milliseconds(200));
        finish(run, program);
        return result;
    }

private:
    struct Run {
        std::unique_ptr<ChildProcess> child;
        WindowObserver::PaintedWindow window;
    };

    Run start(const Program& program, Settings settings) {
        m_observer.reset();
        const fs::path ini = m_folder.path() / "TALVENIK.INI";
        std::error_code error;
        fs::remove(ini, error);
        if (settings == Settings::WithName)
            std::ofstream(ini, std::ios::binary) << "[TALVENIK]\r\nNAME=" << kStoredName << "\r\n";
        Run run;
        run.child = std::make_unique<ChildProcess>(
            std::vector<std::string>{program.path},
            ProgramLaunch(m_folder, m_server.display(), m_folder.path() / "stderr.log"));
        if (!run.child->started())
            throw std::runtime_error("cannot start " + program.path);
        const auto painted = m_observer.waitForFirstPaint(Clock::now() + milliseconds(15000));
        if (!painted)
            throw std::runtime_error(program.label + " drew no window within 15 s (" +
                                     ProcessState(*run.child) + ")" + log());
        run.window = *painted;
        return run;
    }

    void finish(Run& run, const Program& program, bool mustExit = true) {
        m_observer.requestClose(run.window.window);
        if (!run.child->waitForExit(5000)) {
            run.child->kill();
            if (mustExit)
                throw std::runtime_error(program.label + " did not end when its window was closed" +
                                         log());
            return;
        }
        if (mustExit && !run.child->exitedNormally())
            throw std::runtime_error(program.label + " ended with status " +
                                     std::to_string(run.child->status()) + log());
    }

    // Every drawing on the screen counts: all windows on it are the program's.
    Idle sample(const Run& run, milliseconds length) {
        const pid_t pid = run.child->pid();
        const Switches before = ReadSwitches(pid);
        Idle result;
        long seen = before.all;
        std::optional<Clock::time_point> lastChange;
        const auto end = Clock::now() + length;
        while (Clock::now() < end) {
            // The counters are read every millisecond, while the screen is watched.
            result.paints += m_observer.countPaints(m_observer.screen(), milliseconds(1));
            const long now = ReadSwitches(pid).all;
            if (now == seen)
                continue;
            const auto at = Clock::now();
            if (!lastChange || at - *lastChange > milliseconds(20))
                ++result.wakeups;
            lastChange = at;
            seen = now;
        }
        const Switches after = ReadSwitches(pid);
        result.switches = {after.all - before.all, after.main - before.main, after.threads};
        result.ran = true;
        return result;
    }

    // Clicks the middle of a control, placed by its template: the window's
    // pixel size is the template's size in dialog units, scaled.
    void click(const WindowObserver::PaintedWindow& window, int templateId, int controlId) {
        const talvenik::res::DialogTemplate* t = talvenik::res::FindDialogTemplate(templateId);
        for (const auto& c : t->controls) {
            if (c.id != controlId)
                continue;
            const double sx = static_cast<double>(window.rect.width) / t->cx;
            const double sy = static_cast<double>(window.rect.height) / t->cy;
            m_observer.click(window.rect.x + static_cast<int>((c.x + c.cx / 2.0) * sx),
                             window.rect.y + static_cast<int>((c.y + c.cy / 2.0) * sy));
            return;
        }
    }

    std::string log() const { return ErrorsLogged(m_folder.path() / "stderr.log"); }

    XServer m_server;
    WindowObserver m_observer;
    WorkFolder m_folder;
};

struct Options {
    int runs = 61;
    int memoryRuns = 5;
    int idleSeconds = 10;
    // For finding out where a difference comes from: any two programs.
    std::string program = TALVENIK_PROGRAM;
    std::string baseline = TALVENIK_BARE_DIALOG;
    std::string only; // "start-up", "memory" or "idle"; empty for all
};

Options Parse(int argc, char** argv) {
    Options o;
    ReadOptions(argc, argv,
                {{"--runs", Count(o.runs)},
                 {"--idle-seconds", Count(o.idleSeconds)},
                 {"--program", Text(o.program)},
                 {"--baseline", Text(o.baseline)},
                 {"--only", Text(o.only)}});
    return o;
}

int Main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const Program talvenik{"TALVENIK", options.program};
    const Program bare{"bare dialog", options.baseline};
    auto wanted = [&options](const char* part) {
        return options.only.empty() || options.only == part;
    };
    Bench bench;
    bool met = true;

    // One unmeasured run each fills the page cache and the font caches.
    bench.startUp(talvenik, Settings::WithName);
    bench.startUp(bare, Settings::WithName);

    if (wanted("start-up")) {
        std::cout << "### Start-up: exec to the main window's first paint\n\n"
                  << "Median of " << options.runs
                  << " runs each, taking turns; wall time (the budget) and the CPU time "
                     "the process had used by then. A ratio is the median of the ratios "
                     "within the rounds.\n\n"
                  << "| settings file | TALVENIK ms | bare dialog ms | ratio | TALVENIK CPU ms "
                     "| bare dialog CPU ms | CPU ratio | budget |\n"
                  << "|---|---:|---:|---:|---:|---:|---:|---|\n";
        for (Settings settings : {Settings::None, Settings::WithName}) {
            std::vector<StartUp> ours, theirs;
            for (int round = 0; round < options.runs; ++round) {
                if (round % 2) {
                    theirs.push_back(bench.startUp(bare, settings));
                    ours.push_back(bench.startUp(talvenik, settings));
                } else {
                    ours.push_back(bench.startUp(talvenik, settings));
                    theirs.push_back(bench.startUp(bare, settings));
                }
            }
            auto median = [](const std::vector<StartUp>& runs, double StartUp::*field) {
                std::vector<double> values;
                for (const StartUp& r : runs)
                    values.push_back(r.*field);
                return Median(values);
            };
            // The two runs of a round meet the same load on the machine, so the
            // ratio is taken within each round and its median reported.
            auto ratioOf = [&ours, &theirs](double StartUp::*field) {
                std::vector<double> ratios;
                for (std::size_t i = 0; i < ours.size(); ++i)
                    ratios.push_back(ours[i].*field / theirs[i].*field);
                return Median(ratios);
            };
            const double wall = median(ours, &StartUp::wallMs);
            const double wallBase = median(theirs, &StartUp::wallMs);
            const double cpu = median(ours, &StartUp::cpuMs);
            const double cpuBase = median(theirs, &StartUp::cpuMs);
            const double ratio = ratioOf(&StartUp::wallMs);
            const double cpuRatio = ratioOf(&StartUp::cpuMs);
            const bool ok = ratio <= kStartUpBudget;
            met = met && ok;
            std::cout << "| " << (settings == Settings::None ? "none" : "NAME=Alice") << " | "
                      << Fixed(wall, 1) << " | " << Fixed(wallBase, 1) << " | " << Fixed(ratio, 2)
                      << " | " << Fixed(cpu, 1) << " | " << Fixed(cpuBase, 1) << " | "
                      << Fixed(cpuRatio, 2) << " | " << (ok ? "met" : "MISSED") << " (<= 1.2) |\n";
        }
    }

    if (wanted("memory")) {
        std::cout << "\n### Peak memory: start, type \"" << kTypedName << "\", close\n\n"
                  << "Maximum resident set of the process, median of " << options.memoryRuns
                  << " runs each.\n\n"
                  << "| TALVENIK MiB | bare dialog MiB | ratio | budget |\n|---:|---:|---:|---|\n";
        {
            std::vector<double> ours, theirs;
            for (int round = 0; round < options.memoryRuns; ++round) {
                ours.push_back(static_cast<double>(bench.peakMemory(talvenik)) / 1024);
                theirs.push_back(static_cast<double>(bench.peakMemory(bare)) / 1024);
            }
            const double ratio = Median(ours) / Median(theirs);
            const bool ok = ratio <= kMemoryBudget;
            met = met && ok;
            std::cout << "| " << Fixed(Median(ours), 1) << " | " << Fixed(Median(theirs), 1)
                      << " | " << Fixed(ratio, 2) << " | " << (ok ? "met" : "MISSED")
                      << " (<= 1.25) |\n";
        }
    }

    if (wanted("idle")) {
        const milliseconds length(options.idleSeconds * 1000);
        std::cout
            << "\n### Idle: wake-ups in " << options.idleSeconds << " s\n\n"
            << "A wake-up is a burst of work (context switches less than 20 ms apart); "
               "the context switches of all threads and of the main thread, and the "
               "drawings seen on the screen, are counted too.\n\n"
            << "The sample starts once nothing has been drawn for 1.5 s; \"settled after\" "
               "is how long that took from the keyboard given or taken.\n\n"
            << "| state | program | settled after | wake-ups | context switches | main thread "
               "| threads | repaints | budget |\n"
            << "|---|---|---:|---:|---:|---:|---:|---:|---|\n";
        auto row = [&](const char* state, const Program& program, const Bench::Idle& idle,
                       const std::string& verdict) {
            const std::string settling =
                idle.settled ? Fixed(idle.settling.count() / 1000.0, 1) + " s" : "never";
            std::cout << "| " << state << " | " << program.label << " | " << settling << " | "
                      << idle.wakeups << " | " << idle.switches.all << " | " << idle.switches.main
                      << " | " << idle.switches.threads << " | " << idle.paints << " | " << verdict
                      << " |\n";
        };
        for (bool active : {false, true}) {
            const char* state = active ? "window active" : "window inactive";
            const Bench::Idle ours = bench.idle(talvenik, active, length);
            const Bench::Idle theirs = bench.idle(bare, active, length);
            // No timer: nothing wakes it that does not wake the bare dialog.
            const bool ok = ours.wakeups <= theirs.wakeups;
            met = met && ok;
            row(state, talvenik, ours, std::string(ok ? "met" : "MISSED") + " (no timer)");
            row(state, bare, theirs, "");
        }
        {
            const Bench::Idle ours = bench.idleWithTimer(talvenik, length);
            if (!ours.ran) {
                std::cout << "| mag feed timer running | TALVENIK | - | - | - | - | - | - | not "
                             "measured: "
                             "the timer dialog did not open or tick |\n";
                met = false;
            } else {
                // About one a second: the tick, and nothing else.
                const double perSecond = static_cast<double>(ours.wakeups) / options.idleSeconds;
                const bool ok = perSecond >= 0.8 && perSecond <= 1.5;
                met = met && ok;
                row("mag feed timer running", talvenik, ours,
                    std::string(ok ? "met" : "MISSED") + " (about 1 a second)");
            }
        }
    }
    std::cout << "\n" << (met ? "All budgets met." : "A budget was MISSED.") << "\n";
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "window_bench: " << e.what() << "\n";
        return 2;
    }
}
