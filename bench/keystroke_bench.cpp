// SPDX-License-Identifier: MIT
// Keystroke latency of the real main window: from a key event in the name
// field until the event loop has repainted the last result control (the rare
// item list), in process, on a private X server. Every key of the run
// changes the section ID, so every key repaints the whole result panel: a
// name is typed up to the field's 12 bytes, each letter chosen to move the
// ID, then taken back with Backspace, which walks the same IDs backwards.
//
// The first key of the run is the first the window ever gets; it counts in
// the worst case. Budget: median under 1 ms, worst under 5 ms; exits with 1
// when either is missed.

#include "bench/in_process.h"
#include "bench/key_trail.h"
#include "bench/stats.h"
#include "main_window/section_id_dlg.h"
#include "platform/desktop_notification.h"
#include "resources/main_dialog_ids.h"
#include "settings/settings.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace talvenik::bench;
using Clock = std::chrono::steady_clock;

constexpr double kMedianBudgetMs = 1.0;
constexpr double kWorstBudgetMs = 5.0;
constexpr int kKeystrokes = 2400;

// Counts the paints of a widget, or of its viewport for a scroll area: that
// is where a scroll area paints its contents (the widget itself paints only
// its frame).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            area->viewport()->installEventFilter(this);
        else
            widget->installEventFilter(this);
    }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return QObject::eventFilter(watched, event);
    }

private:
    int m_paints = 0;
};

struct Result {
    std::vector<double> ms;
    std::vector<double> cpuMs; // of this thread: the rest is waiting, for the X server mostly
    int unpainted = 0;
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One key into the field, then the event loop until the rare item list has
// been painted (or 200 ms have passed: the key then counts as unpainted), and
// until the repaints that painting asked for are done too.
double Keystroke(QWidget* field, const PaintCounter& last, char key, Result& result) {
    const int before = last.paints();
    const double cpuStart = ThreadCpuMs();
    const auto start = Clock::now();
    if (key)
        QTest::keyClick(field, key);
    else
        QTest::keyClick(field, Qt::Key_Backspace);
    for (;;) {
        QCoreApplication::sendPostedEvents();
        if (last.paints() > before)
            break;
        if (Clock::now() - start > std::chrono::milliseconds(200)) {
            ++result.unpainted;
            break;
        }
        QCoreApplication::processEvents();
    }
    // A repaint that the paint itself asked for still belongs to this key.
    for (int settled = last.paints();; settled = last.paints()) {
        QCoreApplication::sendPostedEvents();
        if (last.paints() == settled)
            break;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    result.ms.push_back(ms);
    result.cpuMs.push_back(ThreadCpuMs() - cpuStart);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    try {
        // TALVENIK_BENCH_PLATFORM=offscreen runs the same keys without an X
        // server, to tell the window's own work from the X round trips.
        const InProcessDisplay display("talvenik-keystroke-bench");
        const bool offscreen = display.offscreen();
        Result result;
        double paintsPerKey = 0;
        {
            QApplication application(argc, argv);
            talvenik::Settings settings(talvenik::SettingsFolder::OpenCurrentDirectory());
            talvenik::DesktopNotification notification{QString(), QString(), QString()};
            talvenik::CSectionIdDlg dlg(settings, notification);
            dlg.show();
            dlg.activateWindow();
            if (!QTest::qWaitForWindowExposed(&dlg) ||
                (!offscreen && !QTest::qWaitForWindowActive(&dlg)))
                throw std::runtime_error("the main window did not appear");
            QWidget* field = dlg.item(talvenik::res::main_dialog::kNameField);
            QWidget* rareItems = dlg.item(talvenik::res::main_dialog::kRareItemsField);
            if (!field || !rareItems)
                throw std::runtime_error("the main window lacks the name field or the rare items");
            field->setFocus();
            // No one types within a moment of the window appearing.
            QTest::qWait(200);
            const PaintCounter lastControl(rareItems);
            KeyTrail trail("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");

            benchmark::RegisterBenchmark(
                "BM_KeystrokeToLastResultRepaint",
                [&](benchmark::State& state) {
                    for (auto _ : state)
                        state.SetIterationTime(Keystroke(field, lastControl, trail.next(), result) /
                                               1000);
                })
                ->Iterations(kKeystrokes)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            const int paintsBefore = lastControl.paints();
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            // Painting the list more than once a key would be work thrown away.
            if (!result.ms.empty())
                paintsPerKey = static_cast<double>(lastControl.paints() - paintsBefore) /
                               static_cast<double>(result.ms.size());
            dlg.done(0);
        }
        if (result.ms.empty())
            return 0; // filtered out
        const double median = Median(result.ms);
        const double worst = Max(result.ms);
        const bool met = median < kMedianBudgetMs && worst < kWorstBudgetMs && !result.unpainted;
        std::cout << "\n### Keystroke latency: key in the name field to the rare item list "
                     "repainted\n\n"
                  << result.ms.size() << " keys, each changing the section ID; the first is the "
                  << "window's first key.\n\n"
                  << "| median ms | worst ms | first key ms | median CPU ms | worst CPU ms | "
                     "keys without repaint | list paints a key | budget |\n"
                  << "|---:|---:|---:|---:|---:|---:|---:|---|\n"
                  << "| " << Fixed(median, 3) << " | " << Fixed(worst, 3) << " | "
                  << Fixed(result.ms.front(), 3) << " | " << Fixed(Median(result.cpuMs), 3) << " | "
                  << Fixed(Max(result.cpuMs), 3) << " | " << result.unpainted << " | "
                  << Fixed(paintsPerKey, 2) << " | " << (met ? "met" : "MISSED")
                  << " (median < 1, worst < 5) |\n";
        return met ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "keystroke_bench: " << e.what() << "\n";
        return 2;
    }
}
