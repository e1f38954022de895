// SPDX-License-Identifier: MIT
#include "interval_timer.h"

#include <algorithm>

namespace talvenik {

IntervalTimer::IntervalTimer(int id, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), m_id(id), m_interval(std::max(interval, std::chrono::milliseconds(1))),
      m_timer(this) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &IntervalTimer::onTimeout);
}

void IntervalTimer::start() {
    m_clock.start();
    m_nextSlot = 1;
    scheduleSlot();
}

void IntervalTimer::stop() {
    m_timer.stop();
}

void IntervalTimer::scheduleSlot() {
    const qint64 due = m_nextSlot * m_interval.count();
    m_timer.start(static_cast<int>(std::max<qint64>(0, due - m_clock.elapsed())));
}

void IntervalTimer::onTimeout() {
    const qint64 reached = m_clock.elapsed() / m_interval.count();
    m_nextSlot = std::max(m_nextSlot, reached) + 1;
    // Set up the next tick before this one is handled: the handler may stop
    // or restart the timer.
    scheduleSlot();
    emit tick(m_id);
}

} // namespace talvenik
