// SPDX-License-Identifier: MIT
#pragma once

// Counts the paint events a widget gets from the moment it is watched: what
// a test asks of a repaint that must, or must not, happen.

#include <QEvent>
#include <QObject>
#include <QWidget>

class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};
