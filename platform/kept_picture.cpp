// SPDX-License-Identifier: MIT
#include "platform/kept_picture.h"

#include <QBackingStore>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace talvenik {

QImage::Format SurfaceFormat(const QWidget& widget) {
    if (QBackingStore* store = widget.window()->backingStore()) {
        if (const QPaintDevice* surface = store->paintDevice();
            surface && surface->devType() == QInternal::Image)
            return static_cast<const QImage*>(surface)->format();
    }
    return QImage::Format_ARGB32_Premultiplied;
}

void PictureTaker::queue(QObject* context, std::function<void()> take) {
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, context, [this, take = std::move(take)] {
        m_queued = false;
        take();
    });
}

QImage PictureTaker::take(QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    QImage picture(widget.size() * ratio, SurfaceFormat(widget));
    picture.setDevicePixelRatio(ratio);
    m_taking = true;
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    m_taking = false;
    return picture;
}

void DrawKeptPicture(QPainter& painter, const QImage& picture) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), picture);
}

} // namespace talvenik
