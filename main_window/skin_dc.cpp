// SPDX-License-Identifier: MIT
#include "main_window/skin_dc.h"

#include <QRect>

namespace talvenik {

CSkinDC::CSkinDC(const CSkinBitmap& skin, QPainter& target)
    : m_pImage(skin.m_pBits != nullptr ? skin.m_hBitmap.get() : nullptr), m_painter(target) {
    // A plain copy: the picture's pixels replace what is there, whatever the
    // painter was set to blend with. Its clip still applies.
    m_painter.save();
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter.setOpacity(1.0);
}

CSkinDC::~CSkinDC() {
    m_painter.restore();
}

void CSkinDC::CopyTo(QPoint destination, QSize size) {
    if (m_pImage == nullptr)
        return;
    const QRect source = QRect(QPoint(0, 0), size).intersected(m_pImage->rect());
    if (source.isEmpty())
        return;
    m_painter.drawImage(destination, *m_pImage, source);
}

void PaintSkinBand(QPainter& painter, const CSkinBitmap& skin, QPoint origin) {
    if (skin.m_pBits == nullptr)
        return;
    const int width = skin.m_bmih.width;
    CSkinDC dc(skin, painter);
    dc.CopyTo(origin, QSize(width, kSkinBandHeight));
}

void PaintSkinBands(QPainter& painter, const CSkinBitmap& upper, const CSkinBitmap& lower) {
    PaintSkinBand(painter, upper, kUpperSkinBandOrigin);
    PaintSkinBand(painter, lower, kLowerSkinBandOrigin);
}

} // namespace talvenik
