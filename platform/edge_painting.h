// SPDX-License-Identifier: MIT
#pragma once

// One-pixel edges round a control, filled as four strips, which the raster
// engine does far faster than it strokes a rectangle's lines.

class QColor;
class QPainter;
class QRect;

namespace talvenik {

// `topLeft` along the top and left of r, `bottomRight` along the bottom and
// right, the bottom-left and top-right corners being the latter's; one colour
// twice gives a plain line. Nothing for an empty rectangle.
void FillEdge(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight);

} // namespace talvenik
