// SPDX-License-Identifier: MIT
#include "platform/kept_picture.h"

#include <QBackingStore>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace talvenik {

// Draws a widget into an image outside its own paint and copies that image back at a later one.
// The image starts with undefined pixels, so whoever draws in it must cover all of it.
QImage BlankPictureOf(const QWidget& widget) {
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (QBackingStore* store = widget.window()->backingStore()) {
        if (const QPaintDevice* surface = store->paintDevice();
            surface && surface->devType() == QInternal::Image)
            format = static_cast<const QImage*>(surface)->format();
    }
    const qreal ratio = widget.devicePixelRatioF();
    QImage picture(widget.size() * ratio, format);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void PictureTaker::queue(QObject* context, std::function<void()> take) {
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, context, [this, take = std::move(take)] {
        // Cleared before take() runs, so that a paint it causes can queue again.
        m_queued = false;
        take();
    });
}

QImage PictureTaker::take(QWidget& widget) {
    QImage picture = BlankPictureOf(widget);
    // render() sends the widget a paint event before it returns; the flag must be up by then.
    m_taking = true;
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    m_taking = false;
    return picture;
}

void DrawKeptPicture(QPainter& painter, const QImage& picture) {
    // Source mode replaces the pixels, alpha included, instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), picture);
}

} // namespace talvenik
