// SPDX-License-Identifier: MIT
#include "platform/kept_picture.h"

#include <QBackingStore>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace talvenik {

void PictureTaker::queue(const QWidget& painted, QObject* context, std::function<void()> take) {
    if (QBackingStore* store = painted.window()->backingStore()) {
        if (const QPaintDevice* surface = store->paintDevice();
            surface && surface->devType() == QInternal::Image)
            m_format = static_cast<const QImage*>(surface)->format();
    }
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
    QImage picture(widget.size() * ratio, m_format);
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
