// SPDX-License-Identifier: MIT
// Opening and closing a dialog again and again leaves nothing behind: what
// one opening takes is given back, and what the toolkit keeps for drawing
// (its picture cache, icons, cursors) is reused by the next opening instead
// of growing with each. The about box grew by about 10 KB an opening, the
// data sheet by about 2.5 KB, until the picture cache's limit.

#include "mag_feed/mag_feed_dlg.h"
#include "main_window/section_id_dlg.h"
#include "platform/desktop_notification.h"
#include "reference/about_dlg.h"
#include "reference/data_sheet_dlg.h"
#include "reference/element_list_dlg.h"
#include "settings/settings.h"
#include "tests/support/working_folder.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocator keeps its own count (GCC ships no header
// for its allocator interface).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace talvenik {
namespace {

// Bytes the program holds on its heap right now.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Runs the dialog modally, as the main window does, until it has been
// painted, then closes it; whatever it left for later deletion goes too.
template <class Dialog, class... Args> void OpenOnce(Args&... args) {
    auto dlg = std::make_unique<Dialog>(args...);
    QTimer::singleShot(0, dlg.get(), [d = dlg.get()] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        d->repaint();
        d->reject();
    });
    dlg->exec();
    dlg.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DialogMemory, EveryDialogStaysFlatOverManyOpenings) {
    // No settings file and no release notes: nothing on disk changes between
    // the openings.
    const WorkingFolder folder;
    ASSERT_TRUE(folder.isValid());
    Settings noFile(nullptr);
    DesktopNotification notification{QString(), QString(), QString()};

    // Caches fill during the first openings; after them, 150 more add a few
    // tens of kilobytes of the allocator's own at most, nowhere near a
    // kilobyte an opening.
    constexpr int kWarmUp = 100;
    constexpr int kOpenings = 150;
    constexpr std::size_t kAllowedGrowth = kOpenings * 1024;
    const struct {
        const char* label;
        std::function<void()> open;
    } dialogs[] = {
        {"about box", OpenOnce<CAboutDlg>},
        {"data sheet", OpenOnce<CDataSheetDlg>},
        {"element list", OpenOnce<CElementListDlg>},
        {"mag feed timer", [&] { OpenOnce<CMagFeedDlg>(noFile, notification); }},
        {"main window", [&] { OpenOnce<CSectionIdDlg>(noFile, notification); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.label);
        for (int i = 0; i < kWarmUp; ++i)
            d.open();
        const std::size_t before = HeapInUse();
        for (int i = 0; i < kOpenings; ++i)
            d.open();
        const std::size_t after = HeapInUse();
        EXPECT_LT(after > before ? after - before : 0, kAllowedGrowth)
            << "grew by " << (after - before) / kOpenings << " bytes an opening";
    }
}

} // namespace
} // namespace talvenik
