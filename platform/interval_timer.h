// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace talvenik {

// A periodic timer with a number of its own, ticking on the thread that owns
// it (the user-interface thread). Ticks keep to the grid laid down at start:
// tick k comes k intervals after start(), however long each tick's handling
// takes. When the thread was kept busy past several ticks, the missed ones
// are not made up in a burst; one tick comes, then the grid goes on.
class IntervalTimer : public QObject {
    Q_OBJECT
public:
    IntervalTimer(int id, std::chrono::milliseconds interval, QObject* parent = nullptr);

    int id() const { return m_id; }
    std::chrono::milliseconds interval() const { return m_interval; }
    bool isActive() const { return m_timer.isActive(); }

    // Starts ticking from now; a running timer starts over.
    void start();
    void stop();

signals:
    void tick(int id);

private:
    void onTimeout();
    void scheduleSlot();

    int m_id;
    std::chrono::milliseconds m_interval;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_nextSlot = 1; // the grid point the timer is set for
};

} // namespace talvenik
