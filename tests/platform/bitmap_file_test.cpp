// SPDX-License-Identifier: MIT
#include "platform/bitmap_file.h"

#include "tests/platform/bmp_fixture.h"
#include "tests/support/bmp_suite.h"
#include "tests/support/current_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <vector>

using bmp_fixture::Build;
using bmp_fixture::Fields;
using talvenik::BitmapError;
using talvenik::BitmapErrorName;
using talvenik::ReadBitmapData;
using talvenik::ReadBitmapFile;

namespace {

// QImage::pixel gives an alpha of 0xFF for Format_RGB32, so expected colours written as 0xRRGGBB
// need it added before they can be compared.
QRgb Opaque(std::uint32_t rgb) {
    return 0xFF000000u | rgb;
}

// Lists the colours from the top row down and left to right, whichever way the file stored its
// rows. The size is lost in the list, so 4 x 2 and 2 x 4 pictures could compare equal; callers
// that care check the size separately.
std::vector<QRgb> Pixels(const QImage& image) {
    std::vector<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.push_back(image.pixel(x, y));
    return out;
}

std::vector<QRgb> OpaquePixels(std::initializer_list<std::uint32_t> rgb) {
    std::vector<QRgb> out;
    for (std::uint32_t c : rgb)
        out.push_back(Opaque(c));
    return out;
}

// Takes int so that values such as 0xE0, beyond the range of a signed char, can be written in the
// braces without a narrowing error.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

Fields Paletted(int bitCount, int width, int height, std::vector<std::uint32_t> palette,
                QByteArray pixels) {
    Fields s;
    s.bitCount = std::uint16_t(bitCount);
    s.width = width;
    s.height = height;
    // Counted before the next line moves the palette away. An empty palette gives 0, which in a
    // bitmap header stands for the full table of that depth; some of the malformed cases build on
    // this.
    s.clrUsed = std::uint32_t(palette.size());
    s.palette = std::move(palette);
    s.pixels = std::move(pixels);
    return s;
}

// An 8-bit run-length picture, 3 x 2, with the palette black, red, green.
Fields Rle8(QByteArray stream) {
    // The height is positive, so the stream's first row is the bottom one. A stream has to fill
    // three pixels a row, twice, to be complete.
    Fields s = Paletted(8, 3, 2, {0x000000, 0xFF0000, 0x00FF00}, std::move(stream));
    s.compression = talvenik::kBitmapRle8;
    return s;
}

// Width and height are those of the decoded picture, so the height is positive even where the
// file's header has a negative one.
struct GoodCase {
    const char* name;
    Fields fields;
    int width;
    int height;
    std::vector<QRgb> pixels; // top row first
};

TEST(BitmapFile, DecodesHandMadeFilesExactly) {
    // The list is filled step by step inside a function called on the spot, which lets the
    // finished list be const.
    const std::vector<GoodCase> cases = [] {
        std::vector<GoodCase> c;
        c.push_back({"24-bit bottom-up", bmp_fixture::FourByTwo(), 4, 2,
                     OpaquePixels({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080,
                                   0xFFFF00, 0x00FFFF})});
        {
            // The same picture as the case before, with the height negated and the rows stored
            // from the top. Both expect the same pixels, so a reader that ignored the sign would
            // show this one upside down.
            Fields s = bmp_fixture::FourByTwo();
            s.height = -2;
            s.pixels = bmp_fixture::Rows24({{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                                            {0x000000, 0x808080, 0xFFFF00, 0x00FFFF}});
            c.push_back({"24-bit top-down", s, 4, 2,
                         OpaquePixels({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080,
                                       0xFFFF00, 0x00FFFF})});
        }
        // An index beyond a short colour table shows black.
        c.push_back({"8-bit short palette",
                     Paletted(8, 3, 1, {0x112233, 0x445566}, Bytes({0, 1, 5, 0})), 3, 1,
                     OpaquePixels({0x112233, 0x445566, 0x000000})});
        // Colour 0 brighter than colour 1 takes the decoder's swapped path.
        c.push_back({"1-bit",
                     Paletted(1, 3, 2, {0xFFFFFF, 0x102030},
                              Bytes({0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0})),
                     3, 2,
                     OpaquePixels({0xFFFFFF, 0x102030, 0xFFFFFF, 0x102030, 0xFFFFFF, 0x102030})});
        // Two pixels share a byte, the high half first: 0x20 0x10 gives indexes 2, 0, 1, hence
        // red, blue, green. The low half of the second byte and the two zeros are padding up to
        // four bytes.
        c.push_back({"4-bit",
                     Paletted(4, 3, 1, {0x0000FF, 0x00FF00, 0xFF0000}, Bytes({0x20, 0x10, 0, 0})),
                     3, 1, OpaquePixels({0xFF0000, 0x0000FF, 0x00FF00})});
        {
            Fields s;
            s.bitCount = 16;
            s.width = 2;
            // Small channel values: widening them to 8 bits is the same whether
            // the low bits are filled or not.
            s.pixels = Bytes({0x00, 0x0C, 0x60, 0x00});
            // The bytes are little-endian, so the pixels are 0x0C00 and 0x0060. Red is 0x0C00 >>
            // 10 = 3 and green is 0x0060 >> 5 = 3; a five-bit 3 widens to 3 << 3 = 0x18.
            c.push_back({"16-bit 5-5-5", s, 2, 1, OpaquePixels({0x180000, 0x001800})});
        }
        {
            Fields s;
            s.bitCount = 16;
            s.width = 2;
            s.compression = talvenik::kBitmapBitfields;
            s.masks = {0xF800, 0x07E0, 0x001F};
            // The first pixel is 0x1800. With the mask 0xF800 its red is 0x1800 >> 11 = 3, which
            // widens to 0x18. Read as 5-5-5 it would be 6, so the case fails if the masks are
            // ignored.
            s.pixels = Bytes({0x00, 0x18, 0x03, 0x00});
            c.push_back({"16-bit 5-6-5 masks after a 40-byte header", s, 2, 1,
                         OpaquePixels({0x180000, 0x000018})});
        }
        {
            Fields s;
            s.bitCount = 32;
            s.width = 2;
            // Stored as blue, green, red and a spare byte. The spare differs between the two
            // pixels, 0x00 and 0x7F, and must leave no trace in either.
            s.pixels = Bytes({0x33, 0x22, 0x11, 0x00, 0x66, 0x55, 0x44, 0x7F});
            c.push_back(
                {"32-bit, the fourth byte ignored", s, 2, 1, OpaquePixels({0x112233, 0x445566})});
        }
        {
            Fields s;
            s.headerSize = 124;
            s.bitCount = 32;
            s.width = 1;
            s.compression = talvenik::kBitmapBitfields;
            s.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
            // The alpha byte is 0x80. Blending over black would roughly halve the colours, whereas
            // the expected pixel keeps 0x10, 0x20 and 0x30 in full.
            s.pixels = Bytes({0x30, 0x20, 0x10, 0x80});
            c.push_back({"32-bit version 5 with alpha: copied, not blended", s, 1, 1,
                         OpaquePixels({0x102030})});
        }
        {
            Fields s;
            s.headerSize = 52;
            s.bitCount = 32;
            s.width = 1;
            s.compression = talvenik::kBitmapBitfields;
            // Red and blue are swapped against the usual 32-bit order, so the bytes 11 22 33 read
            // as red, green, blue. With the default masks the result would be 0x332211.
            s.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
            s.pixels = Bytes({0x11, 0x22, 0x33, 0x00});
            c.push_back({"52-byte header, masks in the header", s, 1, 1, OpaquePixels({0x112233})});
        }
        {
            Fields s;
            s.headerSize = 56;
            s.bitCount = 16;
            s.width = 2;
            s.compression = talvenik::kBitmapBitfields;
            s.masks = {0xF800, 0x07E0, 0x001F, 0};
            // The first pixel is 0x00E0. Its green has six bits: 0x00E0 >> 5 = 7, and 7 << 2 =
            // 0x1C. The second pixel has blue 3, widened from five bits to 0x18. The fourth mask,
            // for alpha, is 0.
            s.pixels = Bytes({0xE0, 0x00, 0x03, 0x00});
            c.push_back({"56-byte header", s, 2, 1, OpaquePixels({0x001C00, 0x000018})});
        }
        {
            // Three indexes and one pad byte, as stored rows are filled up to a multiple of four
            // bytes.
            Fields s = Paletted(8, 3, 1, {0x010203, 0xFFFFFF}, Bytes({1, 0, 1, 0}));
            s.headerSize = 108;
            c.push_back(
                {"8-bit version 4 header", s, 3, 1, OpaquePixels({0xFFFFFF, 0x010203, 0xFFFFFF})});
        }
        {
            // The core header has no colour count: the offset tells a table
            // of two 3-byte entries.
            Fields s = Paletted(8, 2, 1, {0x00FF00, 0x0000FF}, Bytes({1, 0, 0, 0}));
            // File header and core header take 14 + 12 = 26 bytes, so pixel data at 32 leaves 6
            // bytes, room for two colours and not the 256 that eight bits could address.
            s.headerSize = 12;
            c.push_back(
                {"OS/2 core header, short palette", s, 2, 1, OpaquePixels({0x0000FF, 0x00FF00})});
        }
        // The pair 3, 1 is a run of three reds, the bottom row, and 0, 0 ends the line. Then 0, 3
        // announces three literal indexes, 2, 1, 0, with a pad byte to keep the stream even, and
        // 0, 1 ends the bitmap. The top row is therefore green, red, black.
        c.push_back({"8-bit run-length", Rle8(Bytes({3, 1, 0, 0, 0, 3, 2, 1, 0, 0, 0, 1})), 3, 2,
                     OpaquePixels({0x00FF00, 0xFF0000, 0x000000, 0xFF0000, 0xFF0000, 0xFF0000})});
        {
            // A 4-bit run alternates between the two halves of its byte: 3, 0x12 gives 1, 2, 1 and
            // 2, 0x22 gives 2, 2. That fills the five pixels, so the missing end marker is
            // accepted.
            Fields s = Paletted(4, 5, 1, {0x000000, 0xFF0000, 0x0000FF}, Bytes({3, 0x12, 2, 0x22}));
            s.compression = talvenik::kBitmapRle4;
            c.push_back({"4-bit run-length ending with the data", s, 5, 1,
                         OpaquePixels({0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF, 0x0000FF})});
        }
        return c;
    }();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ReadBitmapData(Build(c.fields));
        ASSERT_TRUE(result.ok()) << BitmapErrorName(result.error);
        const QImage& image = result.bitmap.image;
        // The result has one format whatever the depth of the file, so callers need not tell the
        // depths apart.
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        // Fatal, and placed before the pixels, because the flat lists compared next say nothing
        // about the shape.
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        EXPECT_EQ(Pixels(image), c.pixels);
    }
}

TEST(BitmapFile, ReturnsTheHeaderAsStored) {
    Fields s = bmp_fixture::FourByTwo();
    // Odd values on purpose: a negative resolution and a count of important colours in a picture
    // without a colour table. They must come back unchanged, neither corrected nor refused.
    s.xPelsPerMeter = 3780;
    s.yPelsPerMeter = -1;
    s.clrImportant = 7;
    const auto result = ReadBitmapData(Build(s));
    ASSERT_TRUE(result.ok()) << BitmapErrorName(result.error);
    const auto& h = result.bitmap.header;
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, 4);
    EXPECT_EQ(h.height, 2);
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bitCount, 24);
    EXPECT_EQ(h.compression, 0u);
    // Two rows of 4 x 3 = 12 bytes, which need no padding.
    EXPECT_EQ(h.sizeImage, 24u);
    EXPECT_EQ(h.xPelsPerMeter, 3780);
    EXPECT_EQ(h.yPelsPerMeter, -1);
    EXPECT_EQ(h.clrUsed, 0u);
    EXPECT_EQ(h.clrImportant, 7u);
    // At 24 bits no masks are in use, and that is reported as three zeros, not as the masks such a
    // layout would imply.
    EXPECT_EQ(result.bitmap.masks, (std::array<std::uint32_t, 3>{0, 0, 0}));
}

TEST(BitmapFile, ReturnsTheMasksInUse) {
    struct Case {
        const char* name;
        std::uint32_t headerSize;
        std::uint16_t bitCount;
        std::uint32_t compression;
        // Empty where the file is to carry no masks. The larger headers have a fourth, for alpha,
        // which does not appear in the expected three.
        std::vector<std::uint32_t> fileMasks;
        std::array<std::uint32_t, 3> expected;
    } cases[] = {
        {"16-bit default", 40, 16, 0, {}, {0x7C00, 0x03E0, 0x001F}},
        {"32-bit default", 40, 32, 0, {}, {0x00FF0000, 0x0000FF00, 0x000000FF}},
        {"bit fields after the header",
         40,
         16,
         3,
         {0xF800, 0x07E0, 0x001F},
         {0xF800, 0x07E0, 0x1F}},
        {"bit fields in a version 4 header",
         108,
         32,
         3,
         {0xFF, 0xFF00, 0xFF0000, 0},
         {0xFF, 0xFF00, 0xFF0000}},
        // Masks in a larger header count only with bit-field compression.
        {"version 5 header without bit fields",
         124,
         32,
         0,
         {0xFF, 0xFF00, 0xFF0000, 0},
         {0x00FF0000, 0x0000FF00, 0x000000FF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fields s;
        s.headerSize = c.headerSize;
        s.bitCount = c.bitCount;
        s.compression = c.compression;
        s.masks = c.fileMasks;
        // Four zero bytes are one 32-bit pixel, or one padded row of 16-bit ones. Their colour
        // does not matter, as the masks alone are compared.
        s.pixels = QByteArray(4, '\0');
        const auto result = ReadBitmapData(Build(s));
        ASSERT_TRUE(result.ok()) << BitmapErrorName(result.error);
        EXPECT_EQ(result.bitmap.masks, c.expected);
    }
}

struct BadCase {
    const char* name;
    QByteArray bytes;
    BitmapError expected;
};

// The bytes with another pixel data offset in the file header.
QByteArray WithOffset(QByteArray bytes, qsizetype offBits) {
    // Bytes 10 to 13 of the file header hold the offset, lowest byte first. Patching the finished
    // bytes lets a case derive the offset from the length of the file, which is not known while
    // the fields are being set.
    for (int i = 0; i < 4; ++i)
        bytes[10 + i] = char((offBits >> (8 * i)) & 0xFF);
    return bytes;
}

// Works on a copy, so the shared good fields stay as they are and each case differs from them by
// its own change alone.
Fields With(Fields s, const std::function<void(Fields&)>& change) {
    change(s);
    return s;
}

TEST(BitmapFile, RefusesMalformedFilesWithTheReason) {
    using E = BitmapError;
    const Fields good = bmp_fixture::FourByTwo();
    // 78 bytes: 14 of file header, 40 of information header and two rows of 12. So left(17) keeps
    // 3 of the 4 bytes of the header's size, left(40) cuts the header further on, and taking 12
    // from the end removes one row.
    const QByteArray goodBytes = Build(good);
    // Cases sit just past a limit where there is one: 16385 is one over the longest side, while
    // 16384 x 16384 has permitted sides but too many pixels. With 40-byte headers the parts after
    // them start at 54: left(62) leaves room for two of the three 4-byte masks, and an offset of
    // 14 + 40 + 8 = 62 falls inside a three-colour table that ends at 66. Run-length streams that
    // break a rule give BadRunLength; those that just stop give Truncated.
    const std::vector<BadCase> cases = {
        {"empty", QByteArray(), E::NotBitmap},
        {"zip", QByteArray("PK\x03\x04 not a bitmap at all"), E::NotBitmap},
        {"magic only", QByteArray("BM"), E::Truncated},
        {"file header cut", goodBytes.left(17), E::Truncated},
        {"information header cut", goodBytes.left(40), E::Truncated},
        {"header size 64", Build(With(good, [](Fields& s) { s.headerSize = 64; })),
         E::UnsupportedHeader},
        {"header size 16", Build(With(good, [](Fields& s) { s.headerSize = 16; })),
         E::UnsupportedHeader},
        {"two planes", Build(With(good, [](Fields& s) { s.planes = 2; })), E::BadPlanes},
        {"2 bits per pixel", Build(With(good, [](Fields& s) { s.bitCount = 2; })), E::BadBitCount},
        {"64 bits per pixel", Build(With(good, [](Fields& s) { s.bitCount = 64; })),
         E::BadBitCount},
        {"core header with 32 bits",
         Build(With(good, [](Fields& s) { s.headerSize = 12, s.bitCount = 32; })), E::BadBitCount},
        {"width 0", Build(With(good, [](Fields& s) { s.width = 0; })), E::BadDimensions},
        {"negative width", Build(With(good, [](Fields& s) { s.width = -4; })), E::BadDimensions},
        {"height 0", Build(With(good, [](Fields& s) { s.height = 0; })), E::BadDimensions},
        {"width 16385", Build(With(good, [](Fields& s) { s.width = 16385; })), E::BadDimensions},
        {"height -16385", Build(With(good, [](Fields& s) { s.height = -16385; })),
         E::BadDimensions},
        {"height INT_MIN", Build(With(good, [](Fields& s) { s.height = INT_MIN; })),
         E::BadDimensions},
        {"16384 x 16384 in a tiny file",
         Build(With(good, [](Fields& s) { s.width = 16384, s.height = 16384; })), E::ImageTooLarge},
        // Within every size limit, but the rows are not there.
        {"16384 x 1024 in a tiny file",
         Build(Paletted(1, 16384, 1024, {0x000000, 0xFFFFFF}, QByteArray(8, '\0'))), E::Truncated},
        {"last row missing", goodBytes.left(goodBytes.size() - 12), E::Truncated},
        {"last byte missing", goodBytes.left(goodBytes.size() - 1), E::Truncated},
        {"JPEG inside", Build(With(good, [](Fields& s) { s.compression = 4; })), E::BadCompression},
        {"PNG inside", Build(With(good, [](Fields& s) { s.compression = 5; })), E::BadCompression},
        {"alpha bit fields", Build(With(good, [](Fields& s) { s.compression = 6; })),
         E::BadCompression},
        {"8-bit run-length at 24 bits", Build(With(good, [](Fields& s) { s.compression = 1; })),
         E::BadCompression},
        {"4-bit run-length at 8 bits",
         Build(With(Rle8(Bytes({3, 1, 0, 0, 3, 1})), [](Fields& s) { s.compression = 2; })),
         E::BadCompression},
        {"bit fields at 24 bits", Build(With(good, [](Fields& s) { s.compression = 3; })),
         E::BadCompression},
        {"top-down run-length",
         Build(With(Rle8(Bytes({3, 1, 0, 0, 3, 1})), [](Fields& s) { s.height = -2; })),
         E::BadCompression},
        {"colour count 0xFFFFFFFF",
         Build(With(Paletted(8, 1, 1, {0}, Bytes({0, 0, 0, 0})),
                    [](Fields& s) { s.clrUsed = 0xFFFFFFFF; })),
         E::BadPalette},
        {"colour count 257 at 24 bits", Build(With(good, [](Fields& s) { s.clrUsed = 257; })),
         E::BadPalette},
        {"colour table cut",
         Build(With(Paletted(8, 1, 1, {}, {}), [](Fields& s) { s.clrUsed = 200; })), E::Truncated},
        {"masks cut",
         Build(
             With(good, [](Fields& s) { s.bitCount = 16, s.compression = 3, s.masks = {0xF800}; }))
             .left(62),
         E::Truncated},
        {"offset inside the header", Build(With(good, [](Fields& s) { s.offBits = 20; })),
         E::BadOffset},
        {"offset inside the colour table",
         Build(With(Paletted(8, 1, 1, {0, 0, 0}, Bytes({0, 0, 0, 0})),
                    [](Fields& s) { s.offBits = 14 + 40 + 8; })),
         E::BadOffset},
        {"offset at the end of the file", WithOffset(goodBytes, goodBytes.size()), E::BadOffset},
        {"offset one row short of the end", WithOffset(goodBytes, goodBytes.size() - 12),
         E::Truncated},
        {"offset 0xFFFFFFFF", Build(With(good, [](Fields& s) { s.offBits = 0xFFFFFFFF; })),
         E::BadOffset},
        {"core header without room for colours",
         Build(With(Paletted(8, 1, 1, {}, Bytes({0, 0, 0, 0})),
                    [](Fields& s) { s.headerSize = 12; })),
         E::BadOffset},
        // Run-length streams that would leave pixels unwritten or run over.
        {"delta", Build(Rle8(Bytes({3, 1, 0, 0, 0, 2, 1, 0, 2, 1, 0, 1}))), E::BadRunLength},
        {"early end of line", Build(Rle8(Bytes({2, 1, 0, 0, 3, 1}))), E::BadRunLength},
        {"early end of bitmap", Build(Rle8(Bytes({3, 1, 0, 1}))), E::BadRunLength},
        {"run past the row", Build(Rle8(Bytes({4, 1, 0, 0, 3, 1}))), E::BadRunLength},
        {"literal past the row", Build(Rle8(Bytes({0, 4, 1, 1, 1, 1, 0, 0, 3, 1}))),
         E::BadRunLength},
        {"stream ends early", Build(Rle8(Bytes({3, 1, 0, 0, 2, 1}))), E::Truncated},
        {"literal cut", Build(Rle8(Bytes({3, 1, 0, 0, 0, 3, 1, 1}))), E::Truncated},
        {"odd literal without its pad byte", Build(Rle8(Bytes({3, 1, 0, 0, 0, 3, 1, 1, 1}))),
         E::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ReadBitmapData(c.bytes);
        EXPECT_EQ(result.error, c.expected) << BitmapErrorName(result.error);
        // A refusal must not hand out a partly decoded picture, even where the fault shows up
        // after a row was already read, as in the run-length cases.
        EXPECT_TRUE(result.bitmap.image.isNull());
    }
}

TEST(BitmapFile, ReadsNothingBeyondTheBytesItIsGiven) {
    // The file sits inside a larger buffer whose tail holds the missing rows:
    // a reader that looked past the view would find them.
    const QByteArray whole = Build(bmp_fixture::FourByTwo());
    const QByteArray buffer = whole + QByteArray(64, '\x7F');
    // The view stops at 66 of the 78 bytes, yet the missing row really follows in memory.
    // Overreading would therefore succeed quietly, and the expected error is what gives it away.
    const auto cut = ReadBitmapData(QByteArrayView(buffer).first(whole.size() - 12));
    EXPECT_EQ(cut.error, BitmapError::Truncated);
    // The same buffer with the view at its full 78 bytes reads well, so the refusal above came
    // from the length of the view and nothing else.
    EXPECT_TRUE(ReadBitmapData(QByteArrayView(buffer).first(whole.size())).ok());
}

class BitmapFileOnDisk : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to write into
    // a folder that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A new folder for each test, deleted with its contents when the fixture goes; the tests need
    // not clean up or avoid each other's names.
    QTemporaryDir dir;
};

TEST_F(BitmapFileOnDisk, ReadsAFile) {
    ASSERT_TRUE(bmp_fixture::WriteFile(Path("skin.bmp"), Build(bmp_fixture::FourByTwo())));
    const auto result = ReadBitmapFile(Path("skin.bmp"));
    ASSERT_TRUE(result.ok()) << BitmapErrorName(result.error);
    // The last pixel of the lower row. One corner is enough here, since decoding is checked in
    // full on bytes in memory; it would differ if the rows were upside down.
    EXPECT_EQ(result.bitmap.image.pixel(3, 1), Opaque(0x00FFFF));
}

TEST_F(BitmapFileOnDisk, ResolvesARelativeNameAgainstTheCurrentDirectory) {
    ASSERT_TRUE(bmp_fixture::WriteFile(Path("upskin.bmp"), Build(bmp_fixture::FourByTwo())));
    CurrentFolder current;
    ASSERT_TRUE(current.Enter(dir.path()));
    const auto result = ReadBitmapFile(QStringLiteral("upskin.bmp"));
    // Asked for from the same folder, so the refusal is for a file that is absent and not for the
    // use of a relative name.
    const auto missing = ReadBitmapFile(QStringLiteral("lowskin.bmp"));
    EXPECT_TRUE(result.ok()) << BitmapErrorName(result.error);
    EXPECT_EQ(missing.error, BitmapError::FileUnreadable);
}

TEST_F(BitmapFileOnDisk, RefusesWhatIsNoBitmapFile) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    ASSERT_TRUE(bmp_fixture::WriteFile(Path("text.bmp"), "just some text\r\n"));
    // An empty file can be opened and read, so it counts as no bitmap, like empty bytes given to
    // ReadBitmapData, and not as unreadable. The absent file, the folder and the empty name are
    // the unreadable ones.
    ASSERT_TRUE(bmp_fixture::WriteFile(Path("empty.bmp"), QByteArray()));
    EXPECT_EQ(ReadBitmapFile(Path("absent.bmp")).error, BitmapError::FileUnreadable);
    EXPECT_EQ(ReadBitmapFile(Path("folder.bmp")).error, BitmapError::FileUnreadable);
    EXPECT_EQ(ReadBitmapFile(QString()).error, BitmapError::FileUnreadable);
    EXPECT_EQ(ReadBitmapFile(Path("text.bmp")).error, BitmapError::NotBitmap);
    EXPECT_EQ(ReadBitmapFile(Path("empty.bmp")).error, BitmapError::NotBitmap);
}

TEST_F(BitmapFileOnDisk, RefusesAnOversizedFileWithoutReadingIt) {
    // A sparse file: its size is all that is looked at.
    QFile big(Path("big.bmp"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // A complete, valid bitmap of 14 + 40 + 24 bytes goes in first, so that its size is the one
    // thing left to refuse it for.
    ASSERT_EQ(big.write(Build(bmp_fixture::FourByTwo())), 78);
    // One byte over the limit, which makes it the smallest file that must be refused.
    ASSERT_TRUE(big.resize(talvenik::kBitmapMaxFileBytes + 1));
    // Closed before the read, so that nothing is left in the buffer and the file on disk has its
    // final size.
    big.close();
    EXPECT_EQ(ReadBitmapFile(Path("big.bmp")).error, BitmapError::FileTooLarge);
}

// --- the public BMP suite ---

QImage QtOwnDecode(const QString& path) {
    // Naming the format picks Qt's BMP decoder regardless of the file's ending. The conversion
    // brings the result to the format ReadBitmapData returns, so the pixels compare directly. A
    // file Qt cannot read stays a null image, which callers must test for.
    return QImage(path, "bmp").convertToFormat(QImage::Format_RGB32);
}

TEST(BitmapSuite, EveryGoodFileDecodesLikeQtItself) {
    SKIP_WITHOUT_BMP_SUITE();
    const QStringList files = BmpSuiteFiles("g");
    // With an empty list the loop would check nothing and the test would pass, so that is made a
    // failure.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const auto result = ReadBitmapFile(path);
        ASSERT_TRUE(result.ok()) << BitmapErrorName(result.error);
        const QImage reference = QtOwnDecode(path);
        // Without a reference there is nothing to compare with; for the good files that is a fault
        // of the test's own footing, not something to skip.
        ASSERT_FALSE(reference.isNull());
        EXPECT_EQ(result.bitmap.image.size(),
                  QSize(result.bitmap.header.width, std::abs(result.bitmap.header.height)));
        EXPECT_EQ(Pixels(result.bitmap.image), Pixels(reference));
    }
}

// Accepting or refusing a questionable file are both fine; what is accepted
// must have the size its header states and, where Qt's own decoder reads the
// same layout, the same pixels.
TEST(BitmapSuite, QuestionableFilesDecodeCorrectlyOrNotAtAll) {
    SKIP_WITHOUT_BMP_SUITE();
    const QStringList files = BmpSuiteFiles("q");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const auto result = ReadBitmapFile(path);
        // A refusal ends the matter for this file, whatever the reason given.
        if (!result.ok())
            continue;
        const auto& h = result.bitmap.header;
        ASSERT_EQ(result.bitmap.image.size(), QSize(h.width, std::abs(h.height)));
        // The comparison is kept to the 40-, 108- and 124-byte headers. For other sizes the
        // dimensions alone are checked here, and three such layouts have a test of their own
        // below.
        if (h.size == 40 || h.size == 108 || h.size == 124) {
            const QImage reference = QtOwnDecode(path);
            // Qt may refuse a file that this reader accepts. That is no failure here; the file
            // just goes without a pixel comparison.
            if (!reference.isNull()) {
                EXPECT_EQ(Pixels(result.bitmap.image), Pixels(reference));
            }
        }
    }
}

// Layouts Qt's own decoder misreads, checked against a file of the same
// picture in a plain layout.
TEST(BitmapSuite, QuestionableLayoutsShowTheirPicture) {
    SKIP_WITHOUT_BMP_SUITE();
    const struct {
        const char* file;
        const char* samePicture;
    } cases[] = {
        {"q/pal8os2sp.bmp", "g/pal8.bmp"},     // core header, colour table short of 256
        {"q/rgb32h52.bmp", "g/rgb32.bmp"},     // 52-byte header
        {"q/rgba32h56.bmp", "q/rgba32-1.bmp"}, // 56-byte header with an alpha mask
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto result =
            ReadBitmapFile(BmpSuiteDir() + QLatin1Char('/') + QLatin1String(c.file));
        const auto same =
            ReadBitmapFile(BmpSuiteDir() + QLatin1Char('/') + QLatin1String(c.samePicture));
        ASSERT_TRUE(result.ok()) << BitmapErrorName(result.error);
        ASSERT_TRUE(same.ok()) << BitmapErrorName(same.error);
        // Both pictures come from the reader under test, so this proves agreement and not
        // correctness by itself. The two plain files from the good folder are compared with Qt's
        // decoder in EveryGoodFileDecodesLikeQtItself, which gives the comparison its weight.
        EXPECT_EQ(Pixels(result.bitmap.image), Pixels(same.bitmap.image));
    }
}

TEST(BitmapSuite, BadFilesAreRefusedOrReadSafely) {
    SKIP_WITHOUT_BMP_SUITE();
    using E = BitmapError;
    // Each bad file with what becomes of it. Files whose only fault is a
    // field the reader does not use are read.
    const std::map<QString, E> expected = {
        {QStringLiteral("badbitcount.bmp"), E::BadBitCount},
        {QStringLiteral("badbitssize.bmp"), E::None},
        {QStringLiteral("baddens1.bmp"), E::None},
        {QStringLiteral("baddens2.bmp"), E::None},
        {QStringLiteral("badfilesize.bmp"), E::None},
        {QStringLiteral("badheadersize.bmp"), E::UnsupportedHeader},
        {QStringLiteral("badpalettesize.bmp"), E::BadPalette},
        {QStringLiteral("badplanes.bmp"), E::BadPlanes},
        {QStringLiteral("badrle.bmp"), E::BadRunLength},
        {QStringLiteral("badrle4.bmp"), E::BadRunLength},
        {QStringLiteral("badrle4bis.bmp"), E::BadRunLength},
        {QStringLiteral("badrle4ter.bmp"), E::BadRunLength},
        {QStringLiteral("badrlebis.bmp"), E::BadRunLength},
        {QStringLiteral("badrleter.bmp"), E::BadRunLength},
        {QStringLiteral("badwidth.bmp"), E::BadDimensions},
        {QStringLiteral("pal8badindex.bmp"), E::None},
        {QStringLiteral("reallybig.bmp"), E::BadDimensions},
        {QStringLiteral("rgb16-880.bmp"), E::None},
        {QStringLiteral("rletopdown.bmp"), E::BadCompression},
        {QStringLiteral("shortfile.bmp"), E::Truncated},
    };
    const QStringList files = BmpSuiteFiles("b");
    // Equal counts, together with the lookup of each name below, make the table exact: a file
    // added to the folder or gone from it fails the test until the table is changed to match.
    ASSERT_EQ(files.size(), qsizetype(expected.size()));
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const auto it = expected.find(QFileInfo(path).fileName());
        // Fatal, because the end iterator must not be dereferenced for the expected error.
        ASSERT_NE(it, expected.end());
        const auto result = ReadBitmapFile(path);
        EXPECT_EQ(result.error, it->second) << BitmapErrorName(result.error);
        // Applies to the files expected to give None: being read despite a faulty field still
        // means having the size the header states. The height may be negative, hence the absolute
        // value.
        if (result.ok()) {
            const auto& h = result.bitmap.header;
            EXPECT_EQ(result.bitmap.image.size(), QSize(h.width, std::abs(h.height)));
        }
    }
}

TEST(BitmapSuite, AnIndexBeyondTheColourTableShowsBlack) {
    SKIP_WITHOUT_BMP_SUITE();
    // pal8badindex.bmp has 101 colours; some pixels use index 101 and up.
    QFile file(BmpSuiteDir() + QStringLiteral("/b/pal8badindex.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto result = ReadBitmapData(bytes);
    ASSERT_TRUE(result.ok()) << BitmapErrorName(result.error);
    const auto& h = result.bitmap.header;
    // Reads the low two of the offset's four bytes, which is enough below 65536; 101 colours of
    // four bytes after 54 bytes of headers would end at 458. The casts to uchar keep bytes from
    // 0x80 up from turning negative.
    const qsizetype offBits = qsizetype(uchar(bytes[10])) | qsizetype(uchar(bytes[11])) << 8;
    int outOfRange = 0;
    for (int y = 0; y < h.height; ++y) {
        for (int x = 0; x < h.width; ++x) {
            // Looks the index up in the raw file, apart from the decoder. Rows are stored from the
            // bottom, so picture row y is stored row height - 1 - y, and 128 is the length of a
            // stored row with its padding.
            const int index = uchar(bytes[offBits + qsizetype(h.height - 1 - y) * 128 + x]);
            // Indexes count from 0, so with 101 colours the last valid one is 100.
            if (index >= int(h.clrUsed)) {
                ++outOfRange;
                EXPECT_EQ(result.bitmap.image.pixel(x, y), Opaque(0)) << x << "," << y;
            }
        }
    }
    // Proves that the loop met such pixels at all; without one, the check for black would have
    // passed by never running.
    EXPECT_GT(outOfRange, 0);
}

} // namespace
