// SPDX-License-Identifier: MIT
#include "interval_timer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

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
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_EQ(ticks.first().first().toInt(), 387852);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    const qsizetype seen = ticks.count();
    QTest::qWait(60);
    EXPECT_EQ(ticks.count(), seen);
}

TEST(IntervalTimer, SlowHandlingDoesNotDelayTheGrid) {
    // A timer that re-armed itself after each handler would be 10 ms late per
    // tick here: 200 ms by the twentieth.
    IntervalTimer timer(1, 30ms);
    const std::vector<qint64> times = TickTimes(timer, 20, 10ms);
    ASSERT_EQ(times.size(), 20u);
    for (std::size_t k = 0; k < times.size(); ++k)
        EXPECT_GE(times[k], static_cast<qint64>((k + 1) * 30) - 1) << "tick " << k + 1;
    EXPECT_LT(times.back(), 20 * 30 + 150);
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
    while (times.size() < 4 && limit.elapsed() < 5000)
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
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_GE(clock.elapsed(), 49);
}

} // namespace
