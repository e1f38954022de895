// SPDX-License-Identifier: MIT
#include "platform/caret_rest.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace talvenik {
namespace {

enum class Activity { None, Input, KeyboardGone };

Activity ActivityOf(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        return Activity::Input;
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
        return Activity::KeyboardGone;
    default:
        return Activity::None;
    }
}

} // namespace

CaretRest::CaretRest(std::chrono::milliseconds idlePeriod, QObject* parent, TimerSource& timers)
    : QObject(parent), m_idlePeriod(idlePeriod),
      m_idle(timers.createTimer(*this, Qt::CoarseTimer, [this] { rest(); })),
      m_flashTime(QGuiApplication::styleHints()->cursorFlashTime()) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    wake();
}

CaretRest::~CaretRest() {
    // The fields outlive this watcher; they blink again as the desktop says.
    if (m_resting)
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
    // An event comes by once for every widget it travels through on its way
    // up to the window; restarting the clock once in 20 ms is enough.
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    switch (ActivityOf(event->type())) {
    case Activity::Input:
        if (m_resting || !m_idle->isActive() ||
            m_idle->remainingTime() < m_idlePeriod - std::chrono::milliseconds(20))
            wake();
        break;
    case Activity::KeyboardGone:
        // No caret blinks without the keyboard; the clock waits for it to
        // come back rather than wake an unattended program once more.
        m_idle->stop();
        break;
    case Activity::None:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::rest() {
    m_resting = true;
    // A flash time of 0 makes the fields show their caret without a timer.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void CaretRest::wake() {
    if (m_resting) {
        m_resting = false;
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
    }
    // Only a field with the keyboard blinks.
    if (QApplication::focusWidget())
        m_idle->start(m_idlePeriod);
    else
        m_idle->stop();
}

} // namespace talvenik
