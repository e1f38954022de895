// SPDX-License-Identifier: MIT
// TALVENIK against a bare dialog of the same size, measured from outside on a
// private X server: time from exec to the main window's first paint, peak
// resident memory of a run that types a name and closes, and how often the
// idle process wakes. The two programs take turns in every round, so that the
// machine's drift falls on both alike.
//
//   window_bench [--runs N] [--idle-seconds S]
//
// Prints the figures as Markdown tables and exits with 1 when a budget is
// missed.

#include "child_process.h"
#include "dialog_template.h"
#include "stats.h"
#include "window_observer.h"
#include "xvfb_server.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace talvenik::bench;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

constexpr double kStartUpBudget = 1.2;
constexpr double kMemoryBudget = 1.25;
// Names a user might type; lower-case ASCII, which every keyboard map has.
constexpr std::string_view kTypedName = "hunter42";
constexpr std::string_view kStoredName = "Alice";
constexpr int kMainTemplate = 102;
constexpr int kMagFeedTemplate = 133;
constexpr int kMagFeedButton = 1022;
constexpr int kStartStopButton = 1025;

struct Program {
    std::string label;
    std::string path;
};

enum class Settings { None, WithName };

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string Fixed(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Context switches of every thread of the process, and of its main thread
// alone. Each time a sleeping thread is woken and goes back to sleep, its
// voluntary count goes up by one.
struct Wakeups {
    long all = 0;
    long main = 0;
    int threads = 0;
};

long SwitchesIn(const fs::path& status) {
    std::ifstream in(status);
    std::string line;
    long total = 0;
    while (std::getline(in, line)) {
        if (line.starts_with("voluntary_ctxt_switches:") ||
            line.starts_with("nonvoluntary_ctxt_switches:"))
            total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

Wakeups ReadWakeups(pid_t pid) {
    Wakeups w;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
    std::error_code error;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        const long n = SwitchesIn(task.path() / "status");
        w.all += n;
        ++w.threads;
        if (task.path().filename() == std::to_string(pid))
            w.main = n;
    }
    return w;
}

class Bench {
public:
    Bench() : m_observer(m_server.display()) {
        char folder[] = "/tmp/talvenik-bench-XXXXXX";
        if (!mkdtemp(folder))
            throw std::runtime_error("cannot make a work folder");
        m_folder = folder;
        fs::create_directory(m_folder / "runtime");
        chmod((m_folder / "runtime").c_str(), 0700);
    }
    ~Bench() {
        std::error_code error;
        fs::remove_all(m_folder, error);
    }

    // Milliseconds from the fork to the first drawing in the first window.
    double startUp(const Program& program, Settings settings) {
        Run run = start(program, settings);
        const double ms = Ms(run.window.firstPaint - run.child->started());
        finish(run, program);
        return ms;
    }

    // Peak resident set in KiB of a run that types a name and closes.
    long peakMemory(const Program& program) {
        Run run = start(program, Settings::None);
        m_observer.focus(run.window.window);
        m_observer.type(kTypedName);
        m_observer.waitForQuiet(run.window.rect, milliseconds(300),
                                Clock::now() + milliseconds(5000));
        return finish(run, program).maxRssKb;
    }

    struct Idle {
        Wakeups wakeups;
        int paints = 0;
        bool ran = false;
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
        m_observer.waitForQuiet(m_observer.screen(), milliseconds(500),
                                Clock::now() + milliseconds(3000));
        Idle result = sample(run, length);
        finish(run, program);
        return result;
    }

    // The same with the mag feed timer dialog open and its timer running.
    Idle idleWithTimer(const Program& program, milliseconds length) {
        Run run = start(program, Settings::WithName);
        m_observer.focus(run.window.window);
        click(run.window, kMainTemplate, kMagFeedButton);
        const auto dialog = m_observer.waitForFirstPaint(Clock::now() + milliseconds(5000));
        if (!dialog) {
            finish(run, program, false);
            return {};
        }
        m_observer.focus(dialog->window);
        click(*dialog, kMagFeedTemplate, kStartStopButton);
        // The first tick lands one interval after the start.
        m_observer.countPaints(dialog->rect, milliseconds(1500));
        Idle result = sample(run, length);
        result.ran = result.paints > 0;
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
        const fs::path ini = m_folder / "TALVENIK.INI";
        std::error_code error;
        fs::remove(ini, error);
        if (settings == Settings::WithName)
            std::ofstream(ini, std::ios::binary) << "[TALVENIK]\r\nNAME=" << kStoredName << "\r\n";
        LaunchSpec spec;
        spec.argv = {program.path};
        spec.directory = m_folder;
        spec.stderrPath = (m_folder / "stderr.log").string();
        spec.environment = {{"DISPLAY", m_server.display()},
                            {"QT_QPA_PLATFORM", "xcb"},
                            {"WAYLAND_DISPLAY", ""},
                            {"XDG_RUNTIME_DIR", (m_folder / "runtime").string()}};
        Run run;
        run.child = std::make_unique<ChildProcess>(spec);
        const auto painted = m_observer.waitForFirstPaint(Clock::now() + milliseconds(15000));
        if (!painted)
            throw std::runtime_error(program.label + " drew no window within 15 s" + log());
        run.window = *painted;
        return run;
    }

    ChildExit finish(Run& run, const Program& program, bool mustExit = true) {
        m_observer.requestClose(run.window.window);
        auto exit = run.child->waitFor(milliseconds(5000));
        if (!exit) {
            run.child->kill();
            if (mustExit)
                throw std::runtime_error(program.label + " did not end when its window was closed" +
                                         log());
            return {};
        }
        if (mustExit && !exit->exitedNormally())
            throw std::runtime_error(program.label + " ended with status " +
                                     std::to_string(exit->status) + log());
        return *exit;
    }

    // Every drawing on the screen counts: all windows on it are the program's.
    Idle sample(const Run& run, milliseconds length) {
        const Wakeups before = ReadWakeups(run.child->pid());
        Idle result;
        result.paints = m_observer.countPaints(m_observer.screen(), length);
        const Wakeups after = ReadWakeups(run.child->pid());
        result.wakeups = {after.all - before.all, after.main - before.main, after.threads};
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

    std::string log() const {
        std::ifstream in(m_folder / "stderr.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str().empty() ? std::string() : "; its errors:\n" + text.str();
    }

    XvfbServer m_server;
    WindowObserver m_observer;
    fs::path m_folder;
};

struct Options {
    int runs = 15;
    int memoryRuns = 5;
    int idleSeconds = 10;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            o.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--idle-seconds" && i + 1 < argc)
            o.idleSeconds = std::max(1, std::atoi(argv[++i]));
        else if (!a.starts_with("--benchmark_")) // meant for the Google Benchmark programs
            throw std::runtime_error("unknown argument " + a);
    }
    return o;
}

int Main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const Program talvenik{"TALVENIK", TALVENIK_PROGRAM};
    const Program bare{"bare dialog", TALVENIK_BARE_DIALOG};
    Bench bench;
    bool met = true;

    // One unmeasured run each fills the page cache and the font caches.
    bench.startUp(talvenik, Settings::WithName);
    bench.startUp(bare, Settings::WithName);

    std::cout << "### Start-up: exec to the main window's first paint\n\n"
              << "Median of " << options.runs << " runs each, taking turns.\n\n"
              << "| settings file | TALVENIK ms | bare dialog ms | ratio | budget |\n"
              << "|---|---:|---:|---:|---|\n";
    for (Settings settings : {Settings::None, Settings::WithName}) {
        std::vector<double> ours, theirs;
        for (int round = 0; round < options.runs; ++round) {
            if (round % 2) {
                theirs.push_back(bench.startUp(bare, settings));
                ours.push_back(bench.startUp(talvenik, settings));
            } else {
                ours.push_back(bench.startUp(talvenik, settings));
                theirs.push_back(bench.startUp(bare, settings));
            }
        }
        const double ratio = Median(ours) / Median(theirs);
        const bool ok = ratio <= kStartUpBudget;
        met = met && ok;
        std::cout << "| " << (settings == Settings::None ? "none" : "NAME=Alice") << " | "
                  << Fixed(Median(ours), 1) << " | " << Fixed(Median(theirs), 1) << " | "
                  << Fixed(ratio, 2) << " | " << (ok ? "met" : "MISSED") << " (<= 1.2) |\n";
    }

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
        std::cout << "| " << Fixed(Median(ours), 1) << " | " << Fixed(Median(theirs), 1) << " | "
                  << Fixed(ratio, 2) << " | " << (ok ? "met" : "MISSED") << " (<= 1.25) |\n";
    }

    const milliseconds length(options.idleSeconds * 1000);
    std::cout << "\n### Idle: wake-ups in " << options.idleSeconds << " s\n\n"
              << "Context switches of all the process's threads and of its main thread, and "
                 "drawings seen on the screen.\n\n"
              << "| state | program | wake-ups | main thread | threads | repaints | budget |\n"
              << "|---|---|---:|---:|---:|---:|---|\n";
    auto row = [&](const char* state, const Program& program, const Bench::Idle& idle,
                   const std::string& verdict) {
        std::cout << "| " << state << " | " << program.label << " | " << idle.wakeups.all << " | "
                  << idle.wakeups.main << " | " << idle.wakeups.threads << " | " << idle.paints
                  << " | " << verdict << " |\n";
    };
    for (bool active : {false, true}) {
        const char* state = active ? "window active" : "window inactive";
        const Bench::Idle ours = bench.idle(talvenik, active, length);
        const Bench::Idle theirs = bench.idle(bare, active, length);
        // No timer: the main thread wakes no more often than the bare dialog's.
        const bool ok = ours.wakeups.main <= theirs.wakeups.main + 1;
        met = met && ok;
        row(state, talvenik, ours, std::string(ok ? "met" : "MISSED") + " (no timer)");
        row(state, bare, theirs, "");
    }
    {
        const Bench::Idle ours = bench.idleWithTimer(talvenik, length);
        if (!ours.ran) {
            std::cout << "| mag feed timer running | TALVENIK | - | - | - | - | not measured: "
                         "the timer dialog did not open or tick |\n";
            met = false;
        } else {
            // About one a second: the tick, and nothing else.
            const double perSecond = static_cast<double>(ours.wakeups.main) / options.idleSeconds;
            const bool ok = perSecond >= 0.8 && perSecond <= 1.5;
            met = met && ok;
            row("mag feed timer running", talvenik, ours,
                std::string(ok ? "met" : "MISSED") + " (about 1 a second)");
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
