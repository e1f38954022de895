// SPDX-License-Identifier: MIT
#include "platform/timer_source.h"

#include <QTimer>

namespace talvenik {
namespace {

// Puts the timer interfaces on one QTimer per timer and on the steady clock. The shared source
// gives each callback a timer of its own, tied to the owner both as parent and as the place where
// the callback runs.
class QtOneShotTimer final : public OneShotTimer {
public:
    QtOneShotTimer(QObject& owner, Qt::TimerType type, std::function<void()> fired)
        : m_timer(&owner) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(type);
        // The owner is the connection's context, so the callback runs in the owner's thread;
        // destroying the timer drops the connection.
        QObject::connect(&m_timer, &QTimer::timeout, &owner, std::move(fired));
    }

    void start(std::chrono::milliseconds delay) override { m_timer.start(delay); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    std::chrono::milliseconds remainingTime() const override {
        return m_timer.remainingTimeAsDuration();
    }

private:
    // A child of the owner, so that it moves to another thread with it.
    QTimer m_timer;
};

class SystemTimers final : public TimerSource {
public:
    std::chrono::nanoseconds now() const override {
        return std::chrono::steady_clock::now().time_since_epoch();
    }
    std::unique_ptr<OneShotTimer> createTimer(QObject& owner, Qt::TimerType type,
                                              std::function<void()> fired) override {
        return std::make_unique<QtOneShotTimer>(owner, type, std::move(fired));
    }
};

} // namespace

TimerSource& SystemTimerSource() {
    // Made on the first call and then shared; it keeps no state of its own.
    static SystemTimers timers;
    return timers;
}

} // namespace talvenik
