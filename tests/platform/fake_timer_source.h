// SPDX-License-Identifier: MIT
#pragma once

// A clock that moves only when the test says, and timers that fire only while
// it is moved on: the rules of a timer built on TimerSource run at once and
// the same way on any machine.

#include "platform/timer_source.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace talvenik::testing {

class FakeTimerSource final : public TimerSource {
public:
    std::chrono::nanoseconds now() const override { return m_now; }

    std::unique_ptr<OneShotTimer> createTimer(QObject&, Qt::TimerType,
                                              std::function<void()> fired) override {
        return std::make_unique<Timer>(*this, std::move(fired));
    }

    // Milliseconds since the source was made.
    std::int64_t nowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_now).count();
    }

    // Moves the clock on by `length`. Every timer that falls due meanwhile
    // fires, the soonest first, at its time, or as soon as the handler before
    // it has given the thread back.
    void advance(std::chrono::milliseconds length) {
        const std::chrono::nanoseconds end = m_now + length;
        while (Timer* next = nextDue(end)) {
            m_now = std::max(m_now, next->m_due);
            next->m_active = false;
            ++m_firings;
            next->m_fired();
        }
        m_now = std::max(m_now, end);
    }

    // The thread is kept busy for `length`: the clock moves on and no timer
    // fires; those that fall due meanwhile fire late, at the next advance().
    void spend(std::chrono::milliseconds length) { m_now += length; }

    // How many timers are running, and how many times any has fired: the
    // wake-ups a program built on them would have.
    int activeTimers() const {
        return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(),
                                              [](const Timer* t) { return t->m_active; }));
    }
    int firings() const { return m_firings; }

private:
    class Timer final : public OneShotTimer {
    public:
        Timer(FakeTimerSource& source, std::function<void()> fired)
            : m_source(source), m_fired(std::move(fired)) {
            m_source.m_timers.push_back(this);
        }
        ~Timer() override { std::erase(m_source.m_timers, this); }

        void start(std::chrono::milliseconds delay) override {
            m_active = true;
            m_due = m_source.m_now + std::max(delay, std::chrono::milliseconds(0));
            m_order = ++m_source.m_starts;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }
        std::chrono::milliseconds remainingTime() const override {
            if (!m_active)
                return std::chrono::milliseconds(-1);
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                std::max(m_due - m_source.m_now, std::chrono::nanoseconds(0)));
        }

    private:
        friend class FakeTimerSource;
        FakeTimerSource& m_source;
        std::function<void()> m_fired;
        bool m_active = false;
        std::chrono::nanoseconds m_due{};
        std::uint64_t m_order =
            0; // of the starts: of two due at once, the first started fires first
    };

    Timer* nextDue(std::chrono::nanoseconds end) const {
        Timer* next = nullptr;
        for (Timer* t : m_timers) {
            if (t->m_active && t->m_due <= end &&
                (!next || t->m_due < next->m_due ||
                 (t->m_due == next->m_due && t->m_order < next->m_order)))
                next = t;
        }
        return next;
    }

    std::chrono::nanoseconds m_now{};
    std::vector<Timer*> m_timers;
    std::uint64_t m_starts = 0;
    int m_firings = 0;
};

} // namespace talvenik::testing
