// SPDX-License-Identifier: MIT
#include "platform/interval_timer.h"

#include <algorithm>

namespace talvenik {

// Builds a periodic tick from a one-shot timer: each timeout picks the next grid point, counted
// from the start time, so late timeouts do not add up. An interval under 1 ms becomes 1 ms, so
// onTimeout() never divides by zero.
IntervalTimer::IntervalTimer(int id, std::chrono::milliseconds interval, QObject* parent,
                             TimerSource& timers)
    : QObject(parent), m_id(id), m_interval(std::max(interval, std::chrono::milliseconds(1))),
      m_timers(timers),
      m_timer(timers.createTimer(*this, Qt::PreciseTimer, [this] { onTimeout(); })) {}

IntervalTimer::~IntervalTimer() = default;

void IntervalTimer::start() {
    m_started = m_timers.now();
    m_nextSlot = 1;
    scheduleSlot();
}

void IntervalTimer::stop() {
    m_timer->stop();
}

qint64 IntervalTimer::elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_timers.now() - m_started)
        .count();
}

void IntervalTimer::scheduleSlot() {
    const qint64 due = m_nextSlot * m_interval.count();
    m_timer->start(std::chrono::milliseconds(std::max<qint64>(0, due - elapsed())));
}

void IntervalTimer::onTimeout() {
    const qint64 reached = elapsed() / m_interval.count();
    // At 100 ms, a timeout handled at 350 ms gives reached 3 and next slot 4; one at 99 ms still
    // moves from slot 1 to 2.
    m_nextSlot = std::max(m_nextSlot, reached) + 1;
    // Set up the next tick before this one is handled: the handler may stop
    // or restart the timer.
    scheduleSlot();
    emit tick(m_id);
}

} // namespace talvenik
