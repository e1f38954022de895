// SPDX-License-Identifier: MIT
#include "platform/byte_limited_line_edit.h"
#include "platform/caret_rest.h"
#include "tests/platform/fake_timer_source.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using talvenik::ByteLimitedLineEdit;
using talvenik::CaretRest;
using talvenik::testing::FakeTimerSource;

// Counts the timer events that reach a field or the objects inside it, where
// the caret's blink timer lives.
class TimerCounter : public QObject {
public:
    explicit TimerCounter(QWidget* field) : m_field(field) { qApp->installEventFilter(this); }
    ~TimerCounter() override { qApp->removeEventFilter(this); }
    int count() const { return m_count; }
    void reset() { m_count = 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && (watched == m_field || watched->parent() == m_field))
            ++m_count;
        return false;
    }

private:
    QWidget* m_field;
    int m_count = 0;
};

class CaretRestTest : public ::testing::Test {
protected:
    static constexpr int kFlashTime = 100; // a toggle every 50 ms

    void SetUp() override {
        m_savedFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(kFlashTime);
        auto* layout = new QVBoxLayout(&m_window);
        m_field = new ByteLimitedLineEdit(&m_window);
        m_other = new ByteLimitedLineEdit(&m_window);
        layout->addWidget(m_field);
        layout->addWidget(m_other);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_field->setFocus();
        // Nothing left over reaches a watcher made after this.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        QGuiApplication::styleHints()->setCursorFlashTime(m_savedFlashTime);
    }

    // The blink timer's events in the field over the given time.
    int TimersOver(std::chrono::milliseconds length, TimerCounter& counter) {
        counter.reset();
        QTest::qWait(static_cast<int>(length.count()));
        return counter.count();
    }

    QWidget m_window;
    ByteLimitedLineEdit* m_field = nullptr;
    ByteLimitedLineEdit* m_other = nullptr;
    int m_savedFlashTime = 0;
};

// The one test on the real clock: the field's own blink timer stops and
// comes back.
TEST_F(CaretRestTest, NoTimerFiresAfterTheIdlePeriodUntilTheNextKey) {
    CaretRest rest(300ms);
    TimerCounter counter(m_field);
    QTest::keyClick(m_field, Qt::Key_A);
    // Blinking while the user types: the counter sees the blink timer.
    EXPECT_GE(TimersOver(200ms, counter), 2);
    EXPECT_FALSE(rest.isResting());

    QTest::qWait(200); // past the idle period
    EXPECT_TRUE(rest.isResting());
    EXPECT_EQ(TimersOver(1000ms, counter), 0);
    EXPECT_EQ(m_field->text(), QStringLiteral("a"));

    QTest::keyClick(m_field, Qt::Key_B);
    EXPECT_FALSE(rest.isResting());
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), kFlashTime);
    EXPECT_GE(TimersOver(200ms, counter), 2);
}

// The rest runs on an idle clock moved by hand.

TEST_F(CaretRestTest, ClicksAndFocusChangesKeepTheCaretBlinking) {
    FakeTimerSource clock;
    CaretRest rest(300ms, nullptr, clock);
    TimerCounter counter(m_other);
    clock.advance(400ms);
    ASSERT_TRUE(rest.isResting());

    QTest::mouseClick(m_other, Qt::LeftButton);
    EXPECT_FALSE(rest.isResting());
    EXPECT_TRUE(m_other->hasFocus());
    // Activity keeps coming in shorter gaps than the idle period: no rest.
    for (int i = 0; i < 4; ++i) {
        clock.advance(150ms);
        QTest::keyClick(m_other, Qt::Key_X);
        EXPECT_FALSE(rest.isResting()) << i;
    }
    // The field's own blink timer runs on the real clock.
    EXPECT_GE(TimersOver(200ms, counter), 2);
}

TEST_F(CaretRestTest, WithoutAFieldWithTheKeyboardNoClockRuns) {
    FakeTimerSource clock;
    CaretRest rest(200ms, nullptr, clock);
    m_field->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(clock.activeTimers(), 0);
    clock.advance(300ms);
    EXPECT_FALSE(rest.isResting()); // nothing blinks, so nothing needed stopping
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), kFlashTime);
    EXPECT_EQ(clock.firings(), 0);

    m_other->setFocus();
    clock.advance(300ms);
    EXPECT_TRUE(rest.isResting());
}

TEST_F(CaretRestTest, GoingAwayBringsBackTheDesktopsFlashTime) {
    FakeTimerSource clock;
    {
        CaretRest rest(100ms, nullptr, clock);
        clock.advance(200ms);
        ASSERT_TRUE(rest.isResting());
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    }
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), kFlashTime);
}

// What happens in the program, step by step, and whether the caret rests
// after each step.
struct Step {
    enum Kind { Wait, Key, MouseMove, LeaveField, EnterOtherField, Deactivate, Activate, Object };
    Kind kind;
    std::chrono::milliseconds length = 0ms; // Wait only
    bool resting = false;                   // after the step
};

struct RestCase {
    const char* what;
    std::vector<Step> steps;
    int wakeUps; // the idle clock's firings over the whole case
};

TEST_F(CaretRestTest, TheCaretRestsOnceTheIdlePeriodPassesWithoutInput) {
    // The idle period is 300 ms; the field has the keyboard at the start.
    using S = Step;
    const std::vector<RestCase> cases = {
        {"rests when the period is over, not before",
         {{S::Wait, 299ms, false}, {S::Wait, 1ms, true}, {S::Wait, 5000ms, true}},
         1},
        {"a key starts the period over",
         {{S::Wait, 200ms, false}, {S::Key}, {S::Wait, 299ms, false}, {S::Wait, 1ms, true}},
         1},
        {"a key ends a rest",
         {{S::Wait, 300ms, true}, {S::Key, 0ms, false}, {S::Wait, 300ms, true}},
         2},
        {"the mouse moving counts as input",
         {{S::Wait, 250ms, false}, {S::MouseMove}, {S::Wait, 250ms, false}, {S::Wait, 50ms, true}},
         1},
        // An event passes every widget on its way to the window: the period
        // is started over only once it has run 20 ms.
        {"input within 20 ms of a start leaves the period as it is",
         {{S::Key}, {S::Wait, 15ms}, {S::Key}, {S::Wait, 285ms, true}},
         1},
        {"input 25 ms after a start starts it over",
         {{S::Key}, {S::Wait, 25ms}, {S::Key}, {S::Wait, 275ms, false}, {S::Wait, 25ms, true}},
         1},
        {"the field losing the keyboard stops the clock",
         {{S::Wait, 200ms}, {S::LeaveField}, {S::Wait, 5000ms, false}},
         0},
        {"another field taking the keyboard starts it",
         {{S::LeaveField},
          {S::Wait, 1000ms},
          {S::EnterOtherField},
          {S::Wait, 299ms, false},
          {S::Wait, 1ms, true}},
         1},
        {"input while no field has the keyboard starts no clock",
         {{S::LeaveField}, {S::MouseMove}, {S::Key}, {S::Wait, 5000ms, false}},
         0},
        {"the window losing the keyboard stops the clock",
         {{S::Wait, 200ms}, {S::Deactivate}, {S::Wait, 5000ms, false}},
         0},
        {"the window coming back starts it",
         {{S::Deactivate}, {S::Wait, 1000ms}, {S::Activate}, {S::Wait, 300ms, true}},
         1},
        {"events of objects that are no widgets are no input",
         {{S::Wait, 200ms}, {S::Object}, {S::Wait, 100ms, true}},
         1},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_field->setFocus();
        ASSERT_TRUE(m_field->hasFocus());
        FakeTimerSource clock;
        {
            CaretRest rest(300ms, nullptr, clock);
            QObject plain;
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                const Step& step = c.steps[i];
                switch (step.kind) {
                case Step::Wait:
                    clock.advance(step.length);
                    break;
                case Step::Key:
                    QTest::keyClick(m_field, Qt::Key_A);
                    break;
                case Step::MouseMove:
                    QTest::mouseMove(m_field, QPoint(5, 5));
                    break;
                case Step::LeaveField:
                    m_field->clearFocus();
                    break;
                case Step::EnterOtherField:
                    m_other->setFocus();
                    break;
                case Step::Deactivate: {
                    QEvent deactivate(QEvent::WindowDeactivate);
                    QApplication::sendEvent(&m_window, &deactivate);
                    break;
                }
                case Step::Activate: {
                    QEvent activate(QEvent::WindowActivate);
                    QApplication::sendEvent(&m_window, &activate);
                    break;
                }
                case Step::Object: {
                    QEvent key(QEvent::KeyPress);
                    QCoreApplication::sendEvent(&plain, &key);
                    break;
                }
                }
                EXPECT_EQ(rest.isResting(), step.resting) << "after step " << i + 1;
                EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(),
                          step.resting ? 0 : kFlashTime)
                    << "after step " << i + 1;
            }
            EXPECT_EQ(clock.firings(), c.wakeUps);
        }
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), kFlashTime);
    }
}

} // namespace
