// SPDX-License-Identifier: MIT
#pragma once

// A widget's painting kept as a picture and copied at a later paint instead
// of being drawn again, for the controls whose few texts come back again and
// again. Only for an opaque widget: the copy replaces every pixel, so it is
// what drawing would give. A widget cannot be drawn elsewhere while it
// paints, so the picture is taken just after the paint, from the event loop.

#include <QImage>

#include <functional>

class QObject;
class QPainter;
class QWidget;

namespace talvenik {

class PictureTaker {
public:
    // True while a picture is being drawn: that paint must draw, not copy.
    bool isTaking() const { return m_taking; }
    // Called while a widget paints: runs `take` once that paint is done;
    // asked again before then, it still runs once. Nothing runs once
    // `context` is gone.
    void queue(QObject* context, std::function<void()> take);
    // The widget drawn as it is now, at its pixel ratio, in the format of the
    // surface its window paints on, so that it is blended as on the screen.
    QImage take(QWidget& widget);

private:
    bool m_taking = false;
    bool m_queued = false;
};

// An image of the widget's size and pixel ratio, not drawn yet, in the
// format of the surface its window paints on (where that is an image), so
// that text drawn in it is blended, and its glyphs cached, as on the screen.
QImage BlankPictureOf(const QWidget& widget);

// Copies a kept picture over what the painter paints on, pixel for pixel.
void DrawKeptPicture(QPainter& painter, const QImage& picture);

} // namespace talvenik
