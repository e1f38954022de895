// SPDX-License-Identifier: MIT
#include "platform/track_bar.h"

#include "platform/accessible_controls.h"

#include <QKeyEvent>

#include <utility>

namespace talvenik {

// Gives the movement keys a fixed direction and turns positions into readout text. A key it knows
// becomes one slider action, which keeps the value in range; the others go on to QSlider.
TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    InstallAccessibleControls();
}

void TrackBar::setReadout(int unit, ReadoutText text) {
    // A unit of 0 would make every position stand for 0, so it becomes 1.
    m_unit = unit != 0 ? unit : 1;
    m_text = std::move(text);
}

QString TrackBar::readoutText(int position) const {
    return m_text ? m_text(position) : QString::number(position);
}

void TrackBar::keyPressEvent(QKeyEvent* event) {
    // Keypad keys move it as the others do; with any other modifier the key
    // is not the slider's.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QSlider::keyPressEvent(event);
        return;
    }
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    // QSlider by itself takes Up and Page Up toward the maximum.
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QSlider::keyPressEvent(event);
        return;
    }
    event->accept();
    triggerAction(action);
    // Ends a repeat still running from the mouse, so that nothing moves on after the key's own
    // step.
    setRepeatAction(SliderNoAction);
}

} // namespace talvenik
