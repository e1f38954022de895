// SPDX-License-Identifier: MIT
#pragma once

// The clock and the single-shot timers that the program's own timers
// (IntervalTimer, CaretRest) are made of. In the program they are the
// monotonic clock and one QTimer each, which wakes the thread exactly when a
// QTimer of the timer's own would. A test hands in a clock it moves by hand
// instead, so that the timers' rules run without waiting and the same way on
// a machine however loaded.

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace talvenik {

class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;

    // Fires once, `delay` from now; a running timer starts over.
    virtual void start(std::chrono::milliseconds delay) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // The time until it fires, 0 when it is due; -1 ms when it is not running.
    virtual std::chrono::milliseconds remainingTime() const = 0;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;

    // A monotonic clock: only the differences of its readings mean anything.
    virtual std::chrono::nanoseconds now() const = 0;
    // A stopped timer that calls `fired` on the thread of `owner`, which must
    // outlive it. `type` is the precision a QTimer would be given.
    virtual std::unique_ptr<OneShotTimer> createTimer(QObject& owner, Qt::TimerType type,
                                                      std::function<void()> fired) = 0;
};

// The monotonic clock and Qt's timers.
TimerSource& SystemTimerSource();

} // namespace talvenik
