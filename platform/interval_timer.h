// SPDX-License-Identifier: MIT
#pragma once

#include "platform/timer_source.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace talvenik {

// A periodic timer with a number of its own, ticking on the thread that owns
// it (the user-interface thread). Ticks keep to the grid laid down at start:
// tick k comes k intervals after start(), however long each tick's handling
// takes. When the thread was kept busy past several ticks, the missed ones
// are not made up in a burst; one tick comes, then the grid goes on.
class IntervalTimer : public QObject {
    Q_OBJECT
public:
    // `timers` gives the clock and the waits; tests hand in one they move by hand.
    IntervalTimer(int id, std::chrono::milliseconds interval, QObject* parent = nullptr,
                  TimerSource& timers = SystemTimerSource());
    ~IntervalTimer() override;

    int id() const { return m_id; }
    std::chrono::milliseconds interval() const { return m_interval; }
    bool isActive() const { return m_timer->isActive(); }

    // Starts ticking from now; a running timer starts over.
    void start();
    void stop();

signals:
    void tick(int id);

private:
    void onTimeout();
    void scheduleSlot();
    // Whole milliseconds since start().
    qint64 elapsed() const;

    int m_id;
    std::chrono::milliseconds m_interval;
    TimerSource& m_timers;
    std::unique_ptr<OneShotTimer> m_timer;
    std::chrono::nanoseconds m_started{};
    qint64 m_nextSlot = 1; // the grid point the timer is set for
};

} // namespace talvenik
