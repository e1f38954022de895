// SPDX-License-Identifier: MIT
#include "platform/edge_painting.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace talvenik {

// Draws a border whose first two strips stop one pixel short of the corners the other two fill.
void FillEdge(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    if (r.width() <= 0 || r.height() <= 0)
        return;
    painter.fillRect(r.x(), r.y(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.x(), r.y(), 1, r.height() - 1, topLeft);
    // With x 0 and width 10, the top covers 0 to 8, this 0 to 9.
    painter.fillRect(r.x(), r.bottom(), r.width(), 1, bottomRight);
    painter.fillRect(r.right(), r.y(), 1, r.height() - 1, bottomRight);
}

} // namespace talvenik
