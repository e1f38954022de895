// SPDX-License-Identifier: MIT
#pragma once

// Hand-made .bmp files for the skin tests: every header field can be set,
// including the wrong ones.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace bmp_fixture {

struct Fields {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 2835;
    std::int32_t yPelsPerMeter = 2835;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
    // Inside the header when it is larger than 40 bytes, after it otherwise.
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> palette; // 0xRRGGBB; 3 bytes each after a 12-byte header
    QByteArray pixels;
    std::optional<std::uint32_t> offBits; // default: right after the palette
};

inline void PutU16(QByteArray& out, std::uint32_t v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

inline void PutU32(QByteArray& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

inline QByteArray Build(const Fields& s) {
    QByteArray info;
    PutU32(info, s.headerSize);
    if (s.headerSize == 12) {
        PutU16(info, std::uint32_t(s.width));
        PutU16(info, std::uint32_t(s.height));
        PutU16(info, s.planes);
        PutU16(info, s.bitCount);
    } else {
        PutU32(info, std::uint32_t(s.width));
        PutU32(info, std::uint32_t(s.height));
        PutU16(info, s.planes);
        PutU16(info, s.bitCount);
        PutU32(info, s.compression);
        PutU32(info, s.sizeImage);
        PutU32(info, std::uint32_t(s.xPelsPerMeter));
        PutU32(info, std::uint32_t(s.yPelsPerMeter));
        PutU32(info, s.clrUsed);
        PutU32(info, s.clrImportant);
        if (s.headerSize > 40) {
            for (std::uint32_t m : s.masks)
                PutU32(info, m);
            while (info.size() < qsizetype(s.headerSize))
                info.append('\0');
            info.truncate(s.headerSize);
        } else {
            for (std::uint32_t m : s.masks)
                PutU32(info, m);
        }
    }
    for (std::uint32_t c : s.palette) {
        info.append(char(c & 0xFF));
        info.append(char((c >> 8) & 0xFF));
        info.append(char((c >> 16) & 0xFF));
        if (s.headerSize != 12)
            info.append('\0');
    }
    const std::uint32_t offBits = s.offBits.value_or(std::uint32_t(14 + info.size()));
    QByteArray out("BM");
    PutU32(out, std::uint32_t(14 + info.size() + s.pixels.size()));
    PutU32(out, 0);
    PutU32(out, offBits);
    out += info;
    while (out.size() < qsizetype(offBits) && offBits <= 1024 * 1024)
        out.append('\0');
    out += s.pixels;
    return out;
}

// 24-bit rows in file order (bottom row first for a positive height), each
// padded to four bytes.
inline QByteArray Rows24(std::initializer_list<std::initializer_list<std::uint32_t>> rows) {
    QByteArray out;
    for (const auto& row : rows) {
        qsizetype n = 0;
        for (std::uint32_t c : row) {
            out.append(char(c & 0xFF));
            out.append(char((c >> 8) & 0xFF));
            out.append(char((c >> 16) & 0xFF));
            n += 3;
        }
        while (n % 4 != 0) {
            out.append('\0');
            ++n;
        }
    }
    return out;
}

// A 4 x 2 24-bit picture. Top row: red, green, blue, white; bottom row:
// black, grey, yellow, cyan.
inline Fields FourByTwo() {
    Fields s;
    s.width = 4;
    s.height = 2;
    s.pixels = Rows24(
        {{0x000000, 0x808080, 0xFFFF00, 0x00FFFF}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}});
    s.sizeImage = std::uint32_t(s.pixels.size());
    return s;
}

// A picture of the given size whose pixel (x, y) (top row first) has
// red x, green y and blue 0x40, stored as 24-bit rows.
inline Fields Gradient(int width, int height) {
    Fields s;
    s.width = width;
    s.height = height;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        const int y = height - 1 - fileRow;
        qsizetype n = 0;
        for (int x = 0; x < width; ++x) {
            s.pixels.append(char(0x40));
            s.pixels.append(char(y & 0xFF));
            s.pixels.append(char(x & 0xFF));
            n += 3;
        }
        while (n % 4 != 0) {
            s.pixels.append('\0');
            ++n;
        }
    }
    return s;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace bmp_fixture
