// SPDX-License-Identifier: MIT
#include "platform/bring_forward.h"

#include <QApplication>
#include <QWidget>

namespace talvenik {

QWidget* WindowToBringForward() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip &&
            w->windowType() != Qt::Popup)
            return w;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() || w->isMinimized())
            return w;
    }
    return nullptr;
}

void BringProgramForward() {
    // Every window of the program comes back, so that a dialog does not
    // stand alone above a main window that stays minimised.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isMinimized())
            w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    QWidget* target = WindowToBringForward();
    if (!target)
        return;
    target->raise();
    target->activateWindow();
}

} // namespace talvenik
