// SPDX-License-Identifier: MIT
#pragma once

// Reading device-independent bitmap files (.bmp) for the skin bands.
//
// ReadBitmapData() takes the bytes of a whole file and checks its headers
// itself before any pixel is decoded: every size, offset and count must fit
// inside the bytes it was given, and the decoded picture has a hard size cap.
// Only then does it hand Qt's BMP decoder a normalised copy of the headers
// (a 40-byte information header, a full colour table) followed by exactly the
// pixel bytes that were checked, so the decoder never sees a layout it could
// misread and never runs out of data half way through the picture.
// ReadBitmapFile() reads a file and passes its bytes on.
//
// Both refuse rather than guess: a truncated file, a run-length stream that
// would leave pixels unwritten, an unknown header or compression all give an
// error and no picture. The header fields come back as the file states them;
// the pixels always come back as a QImage in Format_RGB32, top row first.

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace talvenik {

// The fields of the Windows bitmap information header, as stored in the file.
// A 12-byte (OS/2 1.x) header has no compression, image size, resolution or
// colour counts; those read as 0.
struct BitmapInfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top row first
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

// Compression values of the information header.
inline constexpr std::uint32_t kBitmapRgb = 0;
inline constexpr std::uint32_t kBitmapRle8 = 1;
inline constexpr std::uint32_t kBitmapRle4 = 2;
inline constexpr std::uint32_t kBitmapBitfields = 3;

// Limits applied before anything is decoded.
inline constexpr int kBitmapMaxDimension = 16384;
inline constexpr qint64 kBitmapMaxImageBytes = qint64(64) * 1024 * 1024; // width*height*4
inline constexpr qint64 kBitmapMaxFileBytes = kBitmapMaxImageBytes + 1024 * 1024;
inline constexpr std::uint32_t kBitmapMaxColours = 256;

enum class BitmapError {
    None,
    FileUnreadable,    // missing, a directory, not a regular file, read error
    FileTooLarge,      // larger than kBitmapMaxFileBytes
    NotBitmap,         // no "BM" file header
    UnsupportedHeader, // information header size not 12, 40, 52, 56, 108 or 124
    BadDimensions,     // width or height zero, negative width, beyond kBitmapMaxDimension
    ImageTooLarge,     // decoded picture would exceed kBitmapMaxImageBytes
    BadPlanes,         // planes other than 1
    BadBitCount,       // bit count not 1, 4, 8, 16, 24 or 32
    BadCompression,    // unknown compression or one that does not match the bit count
    BadPalette,        // colour count beyond kBitmapMaxColours
    BadOffset,         // pixel data before the end of the headers or past the file's end
    Truncated,         // the file ends before the headers or pixel rows it promises
    BadRunLength,      // run-length data that overruns a row, skips pixels or ends early
    DecodeFailed,      // the decoder refused the checked data
};

// A short English name of the error, for diagnostics.
const char* BitmapErrorName(BitmapError error);

struct BitmapFile {
    BitmapInfoHeader header;
    // Red, green and blue masks: the file's own for BI_BITFIELDS; otherwise
    // the format's defaults for 16 bits (5 bits each) and 32 bits (8 bits
    // each) per pixel, and 0 for the rest.
    std::array<std::uint32_t, 3> masks{};
    QImage image; // Format_RGB32, width x |height|, top row first
};

struct BitmapReadResult {
    BitmapError error = BitmapError::None;
    BitmapFile bitmap; // meaningful only when ok()

    bool ok() const { return error == BitmapError::None; }
};

// Reads a .bmp file. A relative path resolves against the current directory.
BitmapReadResult ReadBitmapFile(const QString& path);

// Reads the bytes of a whole .bmp file. Reads nothing outside `bytes`.
BitmapReadResult ReadBitmapData(QByteArrayView bytes);

} // namespace talvenik
