// SPDX-License-Identifier: MIT
#pragma once

#include "main_window/skin_bitmap.h"

#include <QPainter>
#include <QPoint>
#include <QSize>

namespace talvenik {

// Each band is this many pixels high, whatever the picture's height.
inline constexpr int kSkinBandHeight = 30;
// Client-area points of the two bands.
inline constexpr QPoint kUpperSkinBandOrigin{0, 0};
inline constexpr QPoint kLowerSkinBandOrigin{0, 330};

// Copies pixels of a loaded skin onto a painter, unscaled and replacing what
// is there. Lives for one copy: construction saves the painter's state and
// destruction restores it. Construct it only for a holder whose m_pBits is
// not null; on an empty holder it copies nothing.
class CSkinDC {
public:
    CSkinDC(const CSkinBitmap& skin, QPainter& target);
    ~CSkinDC();
    CSkinDC(const CSkinDC&) = delete;
    CSkinDC& operator=(const CSkinDC&) = delete;

    // Copies the rectangle of `size` at the picture's top-left corner to
    // `destination`. The part of the rectangle beyond the picture is left
    // alone; the painter's device clips the rest.
    void CopyTo(QPoint destination, QSize size);

private:
    const QImage* m_pImage;
    QPainter& m_painter;
};

// One band: the top kSkinBandHeight rows of the picture, as wide as the
// picture, at `origin`. Does nothing for an empty holder.
void PaintSkinBand(QPainter& painter, const CSkinBitmap& skin, QPoint origin);

// Both bands in order, upper first, at kUpperSkinBandOrigin and
// kLowerSkinBandOrigin. Run it first in the paint event.
void PaintSkinBands(QPainter& painter, const CSkinBitmap& upper, const CSkinBitmap& lower);

} // namespace talvenik
