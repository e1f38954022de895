// SPDX-License-Identifier: MIT
#include "platform/radio_group_keys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>

namespace talvenik {
namespace {

// Filters key presses of a group's radio buttons: an arrow becomes a step of +1 or -1, and the
// button list is walked from the watched button to the next usable one. One filter serves the
// whole group and is its child, so the reference to the group stays valid. Buttons added after
// SelectRadiosWithArrows has run get no filter.
class RadioGroupKeys : public QObject {
public:
    explicit RadioGroupKeys(QButtonGroup& group) : QObject(&group), m_group(group) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<const QKeyEvent*>(event);
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        default:
            return false;
        }
        const QList<QAbstractButton*> buttons = m_group.buttons();
        const qsizetype from = buttons.indexOf(static_cast<QAbstractButton*>(watched));
        if (from < 0)
            return false;
        const qsizetype count = buttons.size();
        // Stops short of a full round; with no other usable button nothing changes, yet the key is
        // still consumed.
        for (qsizetype i = 1; i < count; ++i) {
            // The remainder takes the dividend's sign, hence the added count: up from 0 of 3, -1
            // becomes 2, the last button.
            QAbstractButton* next = buttons.at(((from + step * i) % count + count) % count);
            if (!next->isEnabled() || next->isHidden())
                continue;
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            next->click();
            break;
        }
        // The toolkit's own arrow handling, which moves by position and
        // selects only from a checked button, does not run.
        return true;
    }

private:
    QButtonGroup& m_group;
};

} // namespace

void SelectRadiosWithArrows(QButtonGroup& group) {
    auto* keys = new RadioGroupKeys(group);
    for (QAbstractButton* button : group.buttons())
        button->installEventFilter(keys);
}

} // namespace talvenik
