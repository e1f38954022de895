// SPDX-License-Identifier: MIT
#pragma once

// A blinking caret wakes the program twice a second for as long as a field
// has the keyboard, also while the user is away at the game. Desktops let the
// caret rest after some idle seconds, and so does the program: once nothing
// has come from the keyboard or mouse for the idle period, the caret of every
// field stays shown without blinking, until the next key, click, mouse move or
// focus change anywhere in the program brings the blinking back. A program
// without the keyboard has no blinking caret and no clock running either.

#include "platform/timer_source.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace talvenik {

class CaretRest : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultIdlePeriod{5000};

    // Watches every event of the application; the desktop's flash time as it
    // stands now is the one brought back after a rest. `timers` gives the
    // idle clock; tests hand in one they move by hand.
    explicit CaretRest(std::chrono::milliseconds idlePeriod = kDefaultIdlePeriod,
                       QObject* parent = nullptr, TimerSource& timers = SystemTimerSource());
    ~CaretRest() override;

    bool isResting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();

    std::chrono::milliseconds m_idlePeriod;
    std::unique_ptr<OneShotTimer> m_idle;
    int m_flashTime;
    bool m_resting = false;
};

} // namespace talvenik
