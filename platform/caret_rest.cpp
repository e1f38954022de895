// SPDX-License-Identifier: MIT
#include "caret_rest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace talvenik {
namespace {

bool IsUserActivity(QEvent::Type type) {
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
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
        return true;
    default:
        return false;
    }
}

} // namespace

CaretRest::CaretRest(std::chrono::milliseconds idlePeriod, QObject* parent)
    : QObject(parent), m_flashTime(QGuiApplication::styleHints()->cursorFlashTime()) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(idlePeriod);
    connect(&m_idle, &QTimer::timeout, this, &CaretRest::rest);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    m_idle.start();
}

CaretRest::~CaretRest() {
    // The fields outlive this watcher; they blink again as the desktop says.
    wake();
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
    // An event comes by once for every widget it travels through on its way
    // up to the window; restarting the clock once in 20 ms is enough.
    if (IsUserActivity(event->type()) && watched->isWidgetType() &&
        (m_resting || m_idle.remainingTime() < m_idle.interval() - 20))
        wake();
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
    m_idle.start();
}

} // namespace talvenik
