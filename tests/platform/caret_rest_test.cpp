// SPDX-License-Identifier: MIT
#include "byte_limited_line_edit.h"
#include "caret_rest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using talvenik::ByteLimitedLineEdit;
using talvenik::CaretRest;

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

TEST_F(CaretRestTest, ClicksAndFocusChangesKeepTheCaretBlinking) {
    CaretRest rest(300ms);
    TimerCounter counter(m_other);
    QTest::qWait(400);
    ASSERT_TRUE(rest.isResting());

    QTest::mouseClick(m_other, Qt::LeftButton);
    EXPECT_FALSE(rest.isResting());
    EXPECT_TRUE(m_other->hasFocus());
    // Activity keeps coming in shorter gaps than the idle period: no rest.
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(150);
        QTest::keyClick(m_other, Qt::Key_X);
        EXPECT_FALSE(rest.isResting()) << i;
    }
    EXPECT_GE(TimersOver(200ms, counter), 2);
}

TEST_F(CaretRestTest, WithoutAFieldWithTheKeyboardNoClockRuns) {
    CaretRest rest(200ms);
    m_field->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::qWait(300);
    EXPECT_FALSE(rest.isResting()); // nothing blinks, so nothing needed stopping
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), kFlashTime);

    m_other->setFocus();
    QTest::qWait(300);
    EXPECT_TRUE(rest.isResting());
}

TEST_F(CaretRestTest, GoingAwayBringsBackTheDesktopsFlashTime) {
    {
        CaretRest rest(100ms);
        QTest::qWait(200);
        ASSERT_TRUE(rest.isResting());
        EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    }
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), kFlashTime);
}

} // namespace
