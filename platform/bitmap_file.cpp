// SPDX-License-Identifier: MIT
#include "platform/bitmap_file.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

namespace talvenik {

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr qint64 kMaskBytes = 12;

bool IsKnownHeaderSize(std::uint32_t size) {
    switch (size) {
    case 12:  // OS/2 1.x core header
    case 40:  // information header
    case 52:  // with the three colour masks
    case 56:  // with the alpha mask too
    case 108: // version 4
    case 124: // version 5
        return true;
    default:
        return false;
    }
}

bool IsKnownBitCount(std::uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Little-endian fields. Callers have checked that the bytes are there.
std::uint16_t ReadU16(const uchar* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t ReadU32(const uchar* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::int32_t ReadS32(const uchar* p) {
    return std::int32_t(ReadU32(p));
}

void AppendU16(QByteArray& out, std::uint32_t v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void AppendU32(QByteArray& out, std::uint32_t v) {
    AppendU16(out, v & 0xFFFF);
    AppendU16(out, v >> 16);
}

// Everything the checks established about one file.
struct Layout {
    BitmapFile bitmap;
    std::uint32_t offBits = 0; // where the file header says the pixels start
    bool bitfields = false;
    int rows = 0;
    qint64 afterHeaders = 0; // the end of the information header and its masks
    qint64 paletteOffset = 0;
    int paletteEntries = 0; // entries present in the file and used by the picture
    int paletteEntrySize = 4;
    qint64 paletteEnd = 0; // the end of the colour table as the file stores it
    qint64 pixelOffset = 0;
    qint64 pixelBytes = 0;
};

enum class RunLengthVerdict { Complete, Broken, Truncated };

// Walks a run-length stream without decoding it and accepts it only when it
// writes every pixel of every row exactly once, in order: each row filled to
// its last pixel and closed by an end-of-line code, up to the last pixel of
// the last row. The decoder never writes the pixels that a delta or an early
// end of line or of bitmap skips (they would show whatever the memory held),
// and a run past the end of a row lands in another row, so those are refused.
// `consumed` receives the length of the stream up to the last pixel.
RunLengthVerdict CheckRunLength(const uchar* data, qint64 size, int width, int rows, bool fourBit,
                                qint64& consumed) {
    qint64 at = 0;
    int x = 0;
    int y = 0;
    // Once the last pixel is written nothing further is needed; what follows
    // (an end code, or anything else) is not passed on.
    while (y < rows - 1 || x < width) {
        if (size - at < 2)
            return RunLengthVerdict::Truncated;
        const int count = data[at];
        const int code = data[at + 1];
        at += 2;
        if (count > 0) { // a run of one (or two alternating) colours
            if (x + count > width)
                return RunLengthVerdict::Broken;
            x += count;
            continue;
        }
        switch (code) {
        case 0: // end of line
            if (x != width)
                return RunLengthVerdict::Broken;
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap before the last pixel
        case 2: // delta: skips pixels
            return RunLengthVerdict::Broken;
        default: { // literal pixels, padded to an even number of bytes
            const qint64 bytes = fourBit ? (code + 1) / 2 : code;
            const qint64 padded = (bytes + 1) & ~qint64(1);
            if (size - at < padded)
                return RunLengthVerdict::Truncated;
            if (x + code > width)
                return RunLengthVerdict::Broken;
            x += code;
            at += padded;
            break;
        }
        }
    }
    consumed = at;
    return RunLengthVerdict::Complete;
}

// The file header and the information header: a known header size, and
// every field of it inside the file.
BitmapError ReadHeaders(QByteArrayView bytes, Layout& layout) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qint64 n = bytes.size();
    if (n < 2 || p[0] != 'B' || p[1] != 'M')
        return BitmapError::NotBitmap;
    if (n < kFileHeaderSize + 4)
        return BitmapError::Truncated;

    layout.offBits = ReadU32(p + 10);
    const std::uint32_t headerSize = ReadU32(p + 14);
    if (!IsKnownHeaderSize(headerSize))
        return BitmapError::UnsupportedHeader;
    if (n - kFileHeaderSize < qint64(headerSize))
        return BitmapError::Truncated;

    BitmapInfoHeader& h = layout.bitmap.header;
    const uchar* ih = p + kFileHeaderSize;
    h.size = headerSize;
    if (headerSize == kCoreHeaderSize) {
        h.width = ReadU16(ih + 4);
        h.height = ReadU16(ih + 6);
        h.planes = ReadU16(ih + 8);
        h.bitCount = ReadU16(ih + 10);
    } else {
        h.width = ReadS32(ih + 4);
        h.height = ReadS32(ih + 8);
        h.planes = ReadU16(ih + 12);
        h.bitCount = ReadU16(ih + 14);
        h.compression = ReadU32(ih + 16);
        h.sizeImage = ReadU32(ih + 20);
        h.xPelsPerMeter = ReadS32(ih + 24);
        h.yPelsPerMeter = ReadS32(ih + 28);
        h.clrUsed = ReadU32(ih + 32);
        h.clrImportant = ReadU32(ih + 36);
    }
    layout.afterHeaders = kFileHeaderSize + headerSize;
    return BitmapError::None;
}

// Planes, bit count, size and compression: a picture the decoder knows, within
// the size cap.
BitmapError CheckPixelFormat(QByteArrayView, Layout& layout) {
    const BitmapInfoHeader& h = layout.bitmap.header;
    if (h.planes != 1)
        return BitmapError::BadPlanes;
    // The core header knows no 16- or 32-bit pixels.
    if (!IsKnownBitCount(h.bitCount) ||
        (h.size == kCoreHeaderSize && (h.bitCount == 16 || h.bitCount == 32)))
        return BitmapError::BadBitCount;
    if (h.width <= 0 || h.width > kBitmapMaxDimension || h.height == 0 ||
        h.height < -kBitmapMaxDimension || h.height > kBitmapMaxDimension)
        return BitmapError::BadDimensions;
    layout.rows = std::abs(h.height);
    if (qint64(h.width) * layout.rows * 4 > kBitmapMaxImageBytes)
        return BitmapError::ImageTooLarge;

    switch (h.compression) {
    case kBitmapRgb:
        return BitmapError::None;
    case kBitmapRle8:
    case kBitmapRle4:
        // Run-length pixels are stored bottom row first, never top-down.
        if (h.bitCount != (h.compression == kBitmapRle8 ? 8 : 4) || h.height < 0)
            return BitmapError::BadCompression;
        return BitmapError::None;
    case kBitmapBitfields:
        if (h.bitCount != 16 && h.bitCount != 32)
            return BitmapError::BadCompression;
        return BitmapError::None;
    default:
        return BitmapError::BadCompression;
    }
}

// The red, green and blue masks: read from the file for bit fields, the
// format's defaults for other 16- and 32-bit pictures.
BitmapError ReadMasks(QByteArrayView bytes, Layout& layout) {
    const BitmapInfoHeader& h = layout.bitmap.header;
    auto& masks = layout.bitmap.masks;
    if (h.compression == kBitmapBitfields) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.data());
        layout.bitfields = true;
        // A 40-byte header is followed by the masks; larger ones hold them.
        const qint64 maskOffset = kFileHeaderSize + kInfoHeaderSize;
        if (h.size == kInfoHeaderSize)
            layout.afterHeaders += kMaskBytes;
        if (bytes.size() < maskOffset + kMaskBytes)
            return BitmapError::Truncated;
        masks = {ReadU32(p + maskOffset), ReadU32(p + maskOffset + 4), ReadU32(p + maskOffset + 8)};
    } else if (h.bitCount == 16) {
        masks = {0x7C00, 0x03E0, 0x001F};
    } else if (h.bitCount == 32) {
        masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    }
    return BitmapError::None;
}

// The colour table after the headers: no more colours than the cap, every
// stored entry inside the file.
BitmapError CheckPalette(QByteArrayView bytes, Layout& layout) {
    const BitmapInfoHeader& h = layout.bitmap.header;
    if (h.clrUsed > kBitmapMaxColours)
        return BitmapError::BadPalette;
    layout.paletteOffset = layout.afterHeaders;
    layout.paletteEntrySize = h.size == kCoreHeaderSize ? 3 : 4;
    layout.paletteEnd = layout.afterHeaders;
    if (h.bitCount <= 8) {
        const int full = 1 << h.bitCount;
        int stored = 0;
        if (h.size == kCoreHeaderSize) {
            // The core header has no colour count; a short table is told by
            // the pixel offset alone.
            const qint64 room = qint64(layout.offBits) - layout.afterHeaders;
            if (room < 3)
                return BitmapError::BadOffset;
            stored = int(std::min<qint64>(room / 3, full));
        } else {
            stored = h.clrUsed != 0 ? int(h.clrUsed) : full;
        }
        layout.paletteEntries = std::min(stored, full);
        layout.paletteEnd += qint64(stored) * layout.paletteEntrySize;
    }
    if (layout.paletteEnd > bytes.size())
        return BitmapError::Truncated;
    return BitmapError::None;
}

// The pixels: after the colour table, and every row the picture promises
// inside the file; run-length data walked through to its last pixel.
BitmapError CheckPixelData(QByteArrayView bytes, Layout& layout) {
    const BitmapInfoHeader& h = layout.bitmap.header;
    const qint64 n = bytes.size();
    const qint64 offBits = layout.offBits;
    if (offBits < layout.paletteEnd || offBits >= n)
        return BitmapError::BadOffset;
    layout.pixelOffset = offBits;

    const qint64 available = n - offBits;
    if (h.compression != kBitmapRle8 && h.compression != kBitmapRle4) {
        const qint64 rowBytes = (qint64(h.width) * h.bitCount + 31) / 32 * 4;
        layout.pixelBytes = rowBytes * layout.rows;
        return layout.pixelBytes > available ? BitmapError::Truncated : BitmapError::None;
    }
    qint64 consumed = 0;
    switch (CheckRunLength(reinterpret_cast<const uchar*>(bytes.data()) + offBits, available,
                           h.width, layout.rows, h.compression == kBitmapRle4, consumed)) {
    case RunLengthVerdict::Complete:
        break;
    case RunLengthVerdict::Broken:
        return BitmapError::BadRunLength;
    case RunLengthVerdict::Truncated:
        return BitmapError::Truncated;
    }
    layout.pixelBytes = consumed;
    return BitmapError::None;
}

// The stages in the order the file lays them out; the first that fails tells.
BitmapError CheckLayout(QByteArrayView bytes, Layout& layout) {
    for (const auto stage :
         {ReadHeaders, CheckPixelFormat, ReadMasks, CheckPalette, CheckPixelData}) {
        if (const BitmapError error = stage(bytes, layout); error != BitmapError::None)
            return error;
    }
    return BitmapError::None;
}

// The headers the decoder gets: a file header, a 40-byte information header,
// the masks where they apply and a full colour table (entries the file does
// not have are black), so that it reads exactly what was checked.
QByteArray NormalisedHeaders(QByteArrayView bytes, const Layout& layout) {
    const BitmapInfoHeader& h = layout.bitmap.header;
    const int colours = h.bitCount <= 8 ? 1 << h.bitCount : 0;
    const qint64 headSize =
        kFileHeaderSize + kInfoHeaderSize + (layout.bitfields ? kMaskBytes : 0) + colours * 4;

    QByteArray out;
    out.reserve(headSize);
    out.append("BM");
    AppendU32(out, std::uint32_t(headSize + layout.pixelBytes));
    AppendU32(out, 0);
    AppendU32(out, std::uint32_t(headSize));

    AppendU32(out, kInfoHeaderSize);
    AppendU32(out, std::uint32_t(h.width));
    AppendU32(out, std::uint32_t(h.height));
    AppendU16(out, 1);
    AppendU16(out, h.bitCount);
    AppendU32(out, h.compression);
    AppendU32(out, std::uint32_t(layout.pixelBytes));
    AppendU32(out, std::uint32_t(h.xPelsPerMeter));
    AppendU32(out, std::uint32_t(h.yPelsPerMeter));
    AppendU32(out, std::uint32_t(colours));
    AppendU32(out, 0);

    if (layout.bitfields) {
        for (std::uint32_t mask : layout.bitmap.masks)
            AppendU32(out, mask);
    }

    const auto* table = reinterpret_cast<const uchar*>(bytes.data()) + layout.paletteOffset;
    for (int i = 0; i < colours; ++i) {
        if (i < layout.paletteEntries) {
            const uchar* entry = table + qint64(i) * layout.paletteEntrySize;
            out.append(char(entry[0]));
            out.append(char(entry[1]));
            out.append(char(entry[2]));
            out.append('\0');
        } else {
            AppendU32(out, 0);
        }
    }
    return out;
}

// A read-only device that serves the normalised headers followed by the
// checked pixel bytes straight from the caller's buffer.
class SplicedDevice : public QIODevice {
public:
    SplicedDevice(QByteArray head, QByteArrayView tail) : m_head(std::move(head)), m_tail(tail) {}

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_head.size() + m_tail.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        qint64 at = pos();
        qint64 done = 0;
        while (done < maxSize && at < size()) {
            const QByteArrayView part = at < m_head.size() ? QByteArrayView(m_head).sliced(at)
                                                           : m_tail.sliced(at - m_head.size());
            const qint64 chunk = std::min(maxSize - done, qint64(part.size()));
            std::copy_n(part.data(), chunk, data + done);
            done += chunk;
            at += chunk;
        }
        return done;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_head;
    QByteArrayView m_tail;
};

} // namespace

const char* BitmapErrorName(BitmapError error) {
    switch (error) {
    case BitmapError::None:
        return "none";
    case BitmapError::FileUnreadable:
        return "file unreadable";
    case BitmapError::FileTooLarge:
        return "file too large";
    case BitmapError::NotBitmap:
        return "not a bitmap";
    case BitmapError::UnsupportedHeader:
        return "unsupported header";
    case BitmapError::BadDimensions:
        return "bad dimensions";
    case BitmapError::ImageTooLarge:
        return "image too large";
    case BitmapError::BadPlanes:
        return "bad planes";
    case BitmapError::BadBitCount:
        return "bad bit count";
    case BitmapError::BadCompression:
        return "bad compression";
    case BitmapError::BadPalette:
        return "bad palette";
    case BitmapError::BadOffset:
        return "bad offset";
    case BitmapError::Truncated:
        return "truncated";
    case BitmapError::BadRunLength:
        return "bad run-length data";
    case BitmapError::DecodeFailed:
        return "decode failed";
    }
    return "unknown";
}

BitmapReadResult ReadBitmapData(QByteArrayView bytes) {
    BitmapReadResult result;
    Layout layout;
    result.error = CheckLayout(bytes, layout);
    if (!result.ok())
        return result;

    SplicedDevice device(NormalisedHeaders(bytes, layout),
                         bytes.sliced(layout.pixelOffset, layout.pixelBytes));
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&device, "bmp");
    QImage decoded;
    const BitmapInfoHeader& h = layout.bitmap.header;
    if (!reader.read(&decoded) || decoded.size() != QSize(h.width, layout.rows)) {
        result.error = BitmapError::DecodeFailed;
        return result;
    }
    // The pixels are copied as they are, never blended: any alpha is dropped.
    layout.bitmap.image = decoded.convertToFormat(QImage::Format_RGB32);
    if (layout.bitmap.image.isNull()) {
        result.error = BitmapError::DecodeFailed;
        return result;
    }
    result.bitmap = std::move(layout.bitmap);
    return result;
}

BitmapReadResult ReadBitmapFile(const QString& path) {
    BitmapReadResult result;
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        result.error = BitmapError::FileUnreadable;
        return result;
    }
    const qint64 size = file.size();
    if (size > kBitmapMaxFileBytes) {
        result.error = BitmapError::FileTooLarge;
        return result;
    }
    // Asks for no more than the size seen above, so that a file growing
    // meanwhile cannot make this allocate more.
    const QByteArray bytes = file.read(size);
    if (bytes.size() != size && file.error() != QFileDevice::NoError) {
        result.error = BitmapError::FileUnreadable;
        return result;
    }
    return ReadBitmapData(bytes);
}

} // namespace talvenik
