// SPDX-License-Identifier: MIT
#include "interval_timer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using talvenik::IntervalTimer;

namespace {

// Runs the event loop until `count` ticks came or a generous time passed.
std::vector<qint64> TickTimes(IntervalTimer& timer, int count,
                              std::chrono::milliseconds handlerCost = 0ms) {
    std::vector<qint64> times;
    QElapsedTimer clock;
    QObject context;
    QObject::connect(&timer, &IntervalTimer::tick, &context, [&](int) {
        times.push_back(clock.elapsed());
        if (handlerCost.count() > 0)
            QThread::msleep(static_cast<unsigned long>(handlerCost.count()));
        if (static_cast<int>(times.size()) == count)
            timer.stop();
    });
    clock.start();
    timer.start();
    QElapsedTimer limit;
    limit.start();
    while (static_cast<int>(times.size()) < count && limit.elapsed() < 20000)
        QTest::qWait(5);
    return times;
}

TEST(IntervalTimer, TicksCarryTheTimersNumberUntilStopped) {
    IntervalTimer timer(387852, 10ms);
    QSignalSpy ticks(&timer, &IntervalTimer::tick);
    timer.start();
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(ticks.wait(30000));
    EXPECT_EQ(ticks.first().first().toInt(), 387852);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    const qsizetype seen = ticks.count();
    QTest::qWait(60);
    EXPECT_EQ(ticks.count(), seen);
}

TEST(IntervalTimer, SlowHandlingDoesNotDelayTheGrid) {
    // A timer that re-armed itself after each handler would be 10 ms late per
    // tick here: its twentieth tick could come at 30 + 19 * 40 = 790 ms at the
    // soonest, where the grid has it at 600 ms. A loaded machine can make any
    // run late, so a late run is tried again; no run of such a timer could
    // ever be on time.
    bool onTime = false;
    for (int run = 0; run < 3 && !onTime; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        IntervalTimer timer(1, 30ms);
        const std::vector<qint64> times = TickTimes(timer, 20, 10ms);
        ASSERT_EQ(times.size(), 20u);
        for (std::size_t k = 0; k < times.size(); ++k)
            EXPECT_GE(times[k], static_cast<qint64>((k + 1) * 30) - 1) << "tick " << k + 1;
        onTime = times.back() < 30 + 19 * 40;
    }
    EXPECT_TRUE(onTime) << "the handlers' time was added to the grid in every run";
}

TEST(IntervalTimer, ABusySpellIsNotMadeUpInABurst) {
    // Ticks fall due at 40, 80, 120, ... ms. The first one keeps the thread
    // busy until about 170 ms: the late tick comes then, and the next waits
    // for 200 ms instead of making up 120 and 160 at once.
    IntervalTimer timer(1, 40ms);
    std::vector<qint64> times;
    QElapsedTimer clock;
    QObject context;
    QObject::connect(&timer, &IntervalTimer::tick, &context, [&](int) {
        times.push_back(clock.elapsed());
        if (times.size() == 1)
            QThread::msleep(130);
        if (times.size() == 4)
            timer.stop();
    });
    clock.start();
    timer.start();
    QElapsedTimer limit;
    limit.start();
    while (times.size() < 4 && limit.elapsed() < 20000)
        QTest::qWait(5);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_GE(times[1], 165);
    EXPECT_GE(times[2], 199);
    EXPECT_GE(times[3], 239);
}

TEST(IntervalTimer, StartingAgainStartsTheGridOver) {
    IntervalTimer timer(1, 50ms);
    QSignalSpy ticks(&timer, &IntervalTimer::tick);
    timer.start();
    QTest::qWait(30);
    QElapsedTimer clock;
    clock.start();
    timer.start();
    ASSERT_TRUE(ticks.wait(30000));
    EXPECT_GE(clock.elapsed(), 49);
}

} // namespace
