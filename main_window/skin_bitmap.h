// SPDX-License-Identifier: MIT
#pragma once

// The skin bands of the main window: two optional pictures, "upskin.bmp"
// along the top of the client area and "lowskin.bmp" near its bottom.
//
// CSkinBitmap holds one picture read through the bitmap-file service
// (platform/bitmap_file.h) for the main window's lifetime. CSkinDC
// (skin_dc.h) is the short-lived copying helper over a loaded holder, and
// PaintSkinBand() / PaintSkinBands() are the painting step of the main
// window's paint event.

#include "platform/bitmap_file.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace talvenik {

class CSkinBitmap {
public:
    CSkinBitmap() = default;
    ~CSkinBitmap();
    CSkinBitmap(const CSkinBitmap&) = delete;
    CSkinBitmap& operator=(const CSkinBitmap&) = delete;

    // Frees what is held, then reads the file (a relative name resolves
    // against the current directory). False, and the holder empty, when the
    // file is missing or no bitmap that passes the reader's checks.
    bool Load(const QString& fileName);
    // Releases the held picture, if any.
    void Free();

    // The header as stored in the file. Kept after Free; valid after a
    // successful Load.
    BitmapInfoHeader m_bmih{};
    // Red, green and blue masks (meaningful above 8 bits per pixel).
    std::array<std::uint32_t, 3> m_dwMasks{};
    // The decoded picture (Format_RGB32, top row first); null when empty.
    std::unique_ptr<QImage> m_hBitmap;
    // The picture's first pixel; null when empty. Painting tests this.
    // Rows of the decoded picture are m_hBitmap->bytesPerLine() apart.
    uchar* m_pBits = nullptr;
    // Row pitch and pixel size of the file's own pixel layout, from its
    // header: (width * bytes per pixel + 3) / 4 * 4 and (bit count + 7) / 8.
    int m_nStride = 0;
    int m_nBytesPerPixel = 0;
};

} // namespace talvenik
