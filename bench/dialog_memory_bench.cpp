// SPDX-License-Identifier: MIT
// Memory of a dialog opened and closed again and again, as a user opens the
// about box from the main window: each dialog 600 times on a private Xvfb
// (TALVENIK_BENCH_PLATFORM=offscreen: without an X server), the resident
// set and the heap in use after the first 100 openings and after all of them.
// Budget: after the first 100, an opening adds less than a kilobyte of heap.

#include "bench/in_process.h"
#include "mag_feed/mag_feed_dlg.h"
#include "main_window/section_id_dlg.h"
#include "platform/desktop_notification.h"
#include "reference/about_dlg.h"
#include "reference/data_sheet_dlg.h"
#include "reference/element_list_dlg.h"
#include "settings/settings.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

constexpr int kWarmUp = 100;
constexpr int kOpenings = 600;
constexpr double kBudgetBytesPerOpening = 1024;

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

double HeapKiB() {
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

// Runs the dialog modally until it has been painted, then closes it.
template <class Dialog, class... Args> void OpenOnce(Args&... args) {
    auto dlg = std::make_unique<Dialog>(args...);
    QTimer::singleShot(0, dlg.get(), [d = dlg.get()] {
        if (!QTest::qWaitForWindowExposed(d))
            std::fprintf(stderr, "dialog_memory_bench: a dialog never appeared\n");
        d->repaint();
        d->reject();
    });
    dlg->exec();
    dlg.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const talvenik::bench::InProcessDisplay display("talvenik-dialog-memory-bench");
        bool met = true;
        {
            QApplication application(argc, argv);
            talvenik::Settings settings(talvenik::SettingsFolder::OpenCurrentDirectory());
            talvenik::DesktopNotification notification{QString(), QString(), QString()};
            const struct {
                const char* name;
                std::function<void()> open;
            } dialogs[] = {
                {"about box", OpenOnce<talvenik::CAboutDlg>},
                {"data sheet", OpenOnce<talvenik::CDataSheetDlg>},
                {"element list", OpenOnce<talvenik::CElementListDlg>},
                {"mag feed timer",
                 [&] { OpenOnce<talvenik::CMagFeedDlg>(settings, notification); }},
                {"main window", [&] { OpenOnce<talvenik::CSectionIdDlg>(settings, notification); }},
            };
            std::printf("%-15s %22s %22s %16s\n", "dialog", "resident MiB", "heap KiB",
                        "heap B/opening");
            for (const auto& d : dialogs) {
                const double residentStart = ResidentMiB();
                for (int i = 0; i < kWarmUp; ++i)
                    d.open();
                const double resident = ResidentMiB();
                const double heap = HeapKiB();
                for (int i = kWarmUp; i < kOpenings; ++i)
                    d.open();
                const double perOpening =
                    (HeapKiB() - heap) * 1024.0 / static_cast<double>(kOpenings - kWarmUp);
                const bool ok = perOpening < kBudgetBytesPerOpening;
                met = met && ok;
                std::printf("%-15s %6.1f -> %5.1f -> %5.1f %7.0f -> %7.0f %16.0f %s\n", d.name,
                            residentStart, resident, ResidentMiB(), heap, HeapKiB(), perOpening,
                            ok ? "met" : "MISSED");
            }
        }
        std::printf("budget: under %.0f bytes of heap an opening after the first %d: %s\n",
                    kBudgetBytesPerOpening, kWarmUp, met ? "met" : "missed");
        return met ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dialog_memory_bench: %s\n", e.what());
        return 2;
    }
}
