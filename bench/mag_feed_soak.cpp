// SPDX-License-Identifier: MIT
// Soak run of the mag feed timer's real tick path: opens the dialog, starts
// it at slider position 1 (30 seconds) and writes down, against the monotonic
// clock, when each tick and the alarm arrive. Tick k should come k intervals
// after the start; the worst distance from that grid is the drift reported.
//
//   mag_feed_soak [--alarms N] [--position P] [--interval-ms MS] [--tolerance-ms T]
//
// With --alarms above 1 the repeat box is checked and the run goes on until
// that many alarms have sounded (21 alarms at position 1 is about ten and a
// half minutes). Exits 1 when the worst drift is over the tolerance or an
// alarm comes on the wrong tick. Not a unit test: it takes real time.

#include "mag_feed/mag_feed_dlg.h"
#include "platform/desktop_notification.h"
#include "resources/mag_feed_dialog_ids.h"
#include "settings/settings.h"

#include <QApplication>
#include <QDir>
#include <QSlider>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace mag_feed_dialog = talvenik::res::mag_feed_dialog;
using Clock = std::chrono::steady_clock;

struct Options {
    int alarms = 1;
    int position = 1;
    int intervalMs = 1000;
    double toleranceMs = 10.0;
};

class SoakDlg : public talvenik::CMagFeedDlg {
public:
    SoakDlg(talvenik::Settings& settings, talvenik::DesktopNotification& notification,
            std::chrono::milliseconds interval, int alarmsWanted)
        : CMagFeedDlg(settings, notification, interval), m_alarmsWanted(alarmsWanted) {}

    Clock::time_point start;
    std::vector<Clock::time_point> ticks;
    struct Alarm {
        int tick;
        Clock::time_point when;
    };
    std::vector<Alarm> alarms;

    void begin(int position, bool repeat) {
        itemAs<QSlider>(mag_feed_dialog::kIntervalSlider)->setValue(position);
        setCheckState(mag_feed_dialog::kRepeatBox, repeat ? 1 : 0);
        handleCommand(mag_feed_dialog::kStartStopButton);
    }

    // A tick's first visible effect is the elapsed display: stamp there.
    void SetElapsedText(const std::string& text) override {
        if (timer().IsRunning() && timer().TickCount() > static_cast<int>(ticks.size()))
            ticks.push_back(Clock::now());
        CMagFeedDlg::SetElapsedText(text);
    }
    void StartTicking() override {
        start = Clock::now();
        CMagFeedDlg::StartTicking();
    }
    void Beep() override {
        // The beep itself is left out: the soak measures time, not sound.
        alarms.push_back({static_cast<int>(ticks.size()), Clock::now()});
        if (static_cast<int>(alarms.size()) >= m_alarmsWanted)
            QMetaObject::invokeMethod(
                this, [this] { done(0); }, Qt::QueuedConnection);
    }

private:
    int m_alarmsWanted;
};

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < 1 || v > 100000)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);

    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(a, "--alarms") == 0 && hasValue && ParseInt(argv[i + 1], options.alarms))
            ++i;
        else if (std::strcmp(a, "--position") == 0 && hasValue &&
                 ParseInt(argv[i + 1], options.position) && options.position <= 20)
            ++i;
        else if (std::strcmp(a, "--interval-ms") == 0 && hasValue &&
                 ParseInt(argv[i + 1], options.intervalMs))
            ++i;
        else if (std::strcmp(a, "--tolerance-ms") == 0 && hasValue) {
            options.toleranceMs = std::atof(argv[++i]);
        } else if (std::strncmp(a, "--benchmark", 11) == 0) {
            // make bench hands the same options to every program in bench/.
        } else {
            std::fprintf(stderr,
                         "usage: %s [--alarms N] [--position 1..20] [--interval-ms MS] "
                         "[--tolerance-ms T]\n",
                         argv[0]);
            return 2;
        }
    }

    // The dialog stores its repeat box on closing: keep that out of the
    // directory the soak was started from.
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        std::fprintf(stderr, "mag_feed_soak: no temporary directory\n");
        return 2;
    }
    talvenik::Settings settings(talvenik::SettingsFolder::OpenCurrentDirectory());

    const int period = options.position * 30;
    const int expectedTicks = options.alarms * period - 1;
    std::printf("mag feed soak: position %d (period %d ticks), %d alarm(s), interval %d ms, "
                "about %.0f s\n",
                options.position, period, options.alarms, options.intervalMs,
                expectedTicks * options.intervalMs / 1000.0);
    std::fflush(stdout);

    talvenik::DesktopNotification notification{QString(), QString(), QString()};
    SoakDlg dlg(settings, notification, std::chrono::milliseconds(options.intervalMs),
                options.alarms);
    dlg.show();
    QMetaObject::invokeMethod(
        &dlg, [&dlg, &options] { dlg.begin(options.position, options.alarms > 1); },
        Qt::QueuedConnection);
    dlg.exec();

    const auto msSinceStart = [&dlg](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - dlg.start).count();
    };
    double worst = 0.0;
    int worstTick = 0;
    std::vector<double> drifts;
    for (std::size_t k = 1; k <= dlg.ticks.size(); ++k) {
        const double drift =
            msSinceStart(dlg.ticks[k - 1]) - static_cast<double>(k) * options.intervalMs;
        drifts.push_back(drift);
        if (std::fabs(drift) > std::fabs(worst)) {
            worst = drift;
            worstTick = static_cast<int>(k);
        }
        const bool over = std::fabs(drift) > options.toleranceMs;
        if (k <= 3 || k % 30 == 0 || k + 1 >= dlg.ticks.size() || over)
            std::printf("tick %5zu  at %11.3f ms  drift %+8.3f ms%s\n", k,
                        msSinceStart(dlg.ticks[k - 1]), drift, over ? "  over tolerance" : "");
    }

    bool ok = static_cast<int>(dlg.ticks.size()) == expectedTicks;
    for (std::size_t a = 0; a < dlg.alarms.size(); ++a) {
        const int want = static_cast<int>(a + 1) * period - 1;
        const double late = msSinceStart(dlg.alarms[a].when) - want * options.intervalMs;
        std::printf("alarm %zu   on tick %d (expected %d)  at %+8.3f ms from its grid point\n",
                    a + 1, dlg.alarms[a].tick, want, late);
        ok = ok && dlg.alarms[a].tick == want;
    }
    // A late tick that the next one makes up for is jitter; drift is what the
    // later ticks keep. The median of the last tenth shows the latter.
    const auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const std::size_t tenth = std::max<std::size_t>(1, drifts.size() / 10);
    const double firstTenth =
        median({drifts.begin(),
                drifts.begin() + static_cast<std::ptrdiff_t>(std::min(tenth, drifts.size()))});
    const double lastTenth = median(
        {drifts.end() - static_cast<std::ptrdiff_t>(std::min(tenth, drifts.size())), drifts.end()});
    std::printf("ticks: %zu (expected %d)  median drift %+.3f ms (first tenth %+.3f, last tenth "
                "%+.3f)  worst %+.3f ms on tick %d  tolerance %.1f ms\n",
                dlg.ticks.size(), expectedTicks, median(drifts), firstTenth, lastTenth, worst,
                worstTick, options.toleranceMs);
    ok = ok && static_cast<int>(dlg.alarms.size()) == options.alarms &&
         std::fabs(worst) <= options.toleranceMs;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
