// SPDX-License-Identifier: MIT
#include "platform/interval_timer.h"
#include "tests/platform/fake_timer_source.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace std::chrono_literals;
using talvenik::IntervalTimer;
using talvenik::testing::FakeTimerSource;

namespace {

// The one test on the real clock: ticks come, carry the number, and stop.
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

// The rest runs on a clock moved by hand.

struct GridCase {
    const char* what;
    std::chrono::milliseconds interval;
    // How long the handler of each tick keeps the thread busy; the last one
    // holds for every later tick, none means no time at all.
    std::vector<std::chrono::milliseconds> handlerCosts;
    std::chrono::milliseconds busyAfterStart; // the thread is busy elsewhere first
    int restartInTick;                        // its handler starts the timer over, 0: none
    std::vector<std::int64_t> ticks;          // ms after start; the last one stops the timer
};

TEST(IntervalTimer, TicksKeepToTheGridLaidDownAtStart) {
    std::vector<std::int64_t> twentyOnTheGrid;
    for (int k = 1; k <= 20; ++k)
        twentyOnTheGrid.push_back(k * 30);
    const std::vector<GridCase> cases = {
        {"nothing in the way", 30ms, {}, 0ms, 0, {30, 60, 90, 120}},
        // A timer that re-armed itself after each handler would be 10 ms
        // late per tick: its twentieth tick at 30 + 19 * 40 = 790 ms.
        {"slow handling does not delay the grid", 30ms, {10ms}, 0ms, 0, twentyOnTheGrid},
        {"handling that takes the whole interval", 30ms, {30ms}, 0ms, 0, {30, 60, 90}},
        // The first tick keeps the thread busy until 170 ms: the late tick
        // comes then, and the next waits for 200 ms instead of making up 120
        // and 160 at once.
        {"a busy spell is not made up in a burst", 40ms, {130ms, 0ms}, 0ms, 0, {40, 170, 200, 240}},
        {"handling longer than the interval, every time", 30ms, {45ms}, 0ms, 0, {30, 75, 120, 165}},
        {"a late first tick leaves the grid where it was", 30ms, {}, 45ms, 0, {45, 60, 90}},
        {"a thread busy past two ticks", 30ms, {}, 100ms, 0, {100, 120, 150}},
        {"no interval is one millisecond", 0ms, {}, 0ms, 0, {1, 2, 3}},
        // The second handler runs at 60 ms for 10 ms and starts over at 70.
        {"a handler starting it over lays a new grid",
         30ms,
         {0ms, 10ms, 0ms},
         0ms,
         2,
         {30, 60, 100, 130}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTimerSource clock;
        IntervalTimer timer(7, c.interval, nullptr, clock);
        std::vector<std::int64_t> times;
        QObject context;
        QObject::connect(&timer, &IntervalTimer::tick, &context, [&](int id) {
            EXPECT_EQ(id, 7);
            times.push_back(clock.nowMs());
            const std::size_t k = times.size() - 1;
            if (!c.handlerCosts.empty())
                clock.spend(c.handlerCosts[std::min(k, c.handlerCosts.size() - 1)]);
            if (static_cast<int>(times.size()) == c.restartInTick)
                timer.start();
            if (times.size() == c.ticks.size())
                timer.stop();
        });
        timer.start();
        clock.spend(c.busyAfterStart);
        clock.advance(10s);
        EXPECT_EQ(times, c.ticks);
        EXPECT_FALSE(timer.isActive());
        // One wake-up for each tick, none in between.
        EXPECT_EQ(clock.firings(), static_cast<int>(c.ticks.size()));
    }
}

TEST(IntervalTimer, StartingAgainStartsTheGridOver) {
    FakeTimerSource clock;
    IntervalTimer timer(1, 50ms, nullptr, clock);
    std::vector<std::int64_t> times;
    QObject context;
    QObject::connect(&timer, &IntervalTimer::tick, &context,
                     [&](int) { times.push_back(clock.nowMs()); });
    timer.start();
    clock.advance(30ms);
    timer.start();
    clock.advance(200ms);
    EXPECT_EQ(times, (std::vector<std::int64_t>{80, 130, 180, 230}));
    EXPECT_EQ(clock.activeTimers(), 1);
}

TEST(IntervalTimer, AStoppedTimerWakesNothing) {
    FakeTimerSource clock;
    IntervalTimer timer(1, 50ms, nullptr, clock);
    QSignalSpy ticks(&timer, &IntervalTimer::tick);
    timer.start();
    clock.advance(120ms);
    ASSERT_EQ(ticks.count(), 2);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    clock.advance(1s);
    EXPECT_EQ(ticks.count(), 2);
    EXPECT_EQ(clock.activeTimers(), 0);
    EXPECT_EQ(clock.firings(), 2);
}

} // namespace
