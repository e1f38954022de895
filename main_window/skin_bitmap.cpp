// SPDX-License-Identifier: MIT
#include "main_window/skin_bitmap.h"

#include <cstdlib>

namespace talvenik {

CSkinBitmap::~CSkinBitmap() {
    Free();
}

bool CSkinBitmap::Load(const QString& fileName) {
    Free();
    BitmapReadResult read = ReadBitmapFile(fileName);
    if (!read.ok())
        return false;
    m_hBitmap = std::make_unique<QImage>(std::move(read.bitmap.image));
    m_bmih = read.bitmap.header;
    m_dwMasks = read.bitmap.masks;
    m_nBytesPerPixel = (m_bmih.bitCount + 7) / 8;
    // Rounds the row up to a multiple of 4 bytes: 5 pixels of 3 bytes make 15, giving 16. The
    // absolute value keeps the pitch positive.
    m_nStride = (std::abs(m_bmih.width) * m_nBytesPerPixel + 3) / 4 * 4;
    // Taken from the held image after the move, because bits() may detach and change the address.
    m_pBits = m_hBitmap->bits();
    return true;
}

void CSkinBitmap::Free() {
    m_pBits = nullptr;
    m_hBitmap.reset();
}

} // namespace talvenik
