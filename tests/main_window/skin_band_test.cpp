// SPDX-License-Identifier: MIT
#include "main_window/skin_bitmap.h"
#include "main_window/skin_dc.h"

#include "tests/platform/bmp_fixture.h"
#include "tests/support/bmp_suite.h"
#include "tests/support/current_folder.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using bmp_fixture::Build;
using bmp_fixture::Fields;
using talvenik::CSkinBitmap;
using talvenik::CSkinDC;
using talvenik::PaintSkinBand;
using talvenik::PaintSkinBands;

namespace {

// The main window's client area.
constexpr int kClientWidth = 411;
constexpr int kClientHeight = 388;
// The alpha byte is FF because QImage::pixel() reports RGB32 pixels as opaque, so this constant
// can be compared with a read pixel directly.
constexpr QRgb kBackground = 0xFFECE9D8;

// Each caller gets a fresh image filled with the background, so a pixel that still has this colour
// was not painted.
QImage Client() {
    QImage image(kClientWidth, kClientHeight, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

// The colour that bmp_fixture::Gradient() gives pixel (x, y).
QRgb GradientAt(int x, int y) {
    // Red follows the column and green the row, so a shifted or flipped copy shows up as a wrong
    // colour. Both wrap at 256: column 300 gives red 44. The fixed blue 0x40 differs from the
    // background's 0xD8, so no gradient pixel can pass for background.
    return qRgb(x & 0xFF, y & 0xFF, 0x40);
}

class SkinTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // folder being there.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // EXPECT is used because the ASSERT macros need a function that returns void. A failed write
    // is reported, and the path is returned all the same.
    QString Write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(bmp_fixture::WriteFile(path, bytes));
        return path;
    }

    // The file name is fixed, so a second call within one test writes to the same path; load the
    // first picture before asking for another.
    QString WriteGradient(int width, int height) {
        return Write("gradient.bmp", Build(bmp_fixture::Gradient(width, height)));
    }

    QTemporaryDir dir;
};

// Every pixel of the rectangle compared with `expected(x, y)`; reports the
// first difference.
::testing::AssertionResult RegionIs(const QImage& image, const QRect& rect,
                                    const std::function<QRgb(int, int)>& expected) {
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops. An empty rectangle has right() below left() or bottom() below top(), so
    // nothing is compared and the result is success. The rectangle must lie within the image.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) != expected(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << image.pixel(x, y)
                       << ", expected " << expected(x, y);
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RegionIsBackground(const QImage& image, const QRect& rect) {
    return RegionIs(image, rect, [](int, int) { return kBackground; });
}

TEST_F(SkinTest, AHolderStartsEmpty) {
    CSkinBitmap skin;
    EXPECT_EQ(skin.m_hBitmap, nullptr);
    EXPECT_EQ(skin.m_pBits, nullptr);
}

TEST_F(SkinTest, LoadFillsTheMembersFromTheFile) {
    struct Case {
        const char* name;
        Fields fields;
        int bytesPerPixel;
        int stride;
    };
    // The 8 zero bytes make one row at the 8-bit case's stride of 8, or two rows at the stride of
    // 4 used by the 4-bit and 1-bit cases. clrUsed has to agree with the two palette entries.
    auto paletted = [](int bits, int width) {
        Fields s;
        s.bitCount = std::uint16_t(bits);
        s.width = width;
        s.clrUsed = 2;
        s.palette = {0x000000, 0xFFFFFF};
        s.pixels = QByteArray(8, '\0');
        return s;
    };
    // 16 bytes cover one row of the widest case, 24-bit and 5 pixels wide; the narrower strides of
    // 12 and 8 need less.
    auto direct = [](int bits, int width) {
        Fields s;
        s.bitCount = std::uint16_t(bits);
        s.width = width;
        s.pixels = QByteArray(16, '\0');
        return s;
    };
    // The last two numbers are bytes per pixel and stride. A row is padded to a multiple of 4
    // bytes: 5 pixels of 24 bits take 15 bytes and become 16, and 3 pixels of 4 bits take 2 bytes
    // and become 4. Depths below 8 bits still count as 1 byte per pixel.
    const std::vector<Case> cases = {
        {"24-bit, 4 wide", bmp_fixture::FourByTwo(), 3, 12},
        {"24-bit, 5 wide", direct(24, 5), 3, 16},
        {"32-bit, 3 wide", direct(32, 3), 4, 12},
        {"16-bit, 3 wide", direct(16, 3), 2, 8},
        {"8-bit, 5 wide", paletted(8, 5), 1, 8},
        {"4-bit, 3 wide", paletted(4, 3), 1, 4},
        {"1-bit, 3 wide", paletted(1, 3), 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSkinBitmap skin;
        ASSERT_TRUE(skin.Load(Write("skin.bmp", Build(c.fields))));
        // Fatal, because the following checks dereference m_hBitmap.
        ASSERT_NE(skin.m_hBitmap, nullptr);
        // m_pBits has to point at the image's own pixel buffer, not at a copy of it.
        EXPECT_EQ(skin.m_pBits, skin.m_hBitmap->bits());
        EXPECT_EQ(skin.m_bmih.size, 40u);
        EXPECT_EQ(skin.m_bmih.width, c.fields.width);
        EXPECT_EQ(skin.m_bmih.height, c.fields.height);
        EXPECT_EQ(skin.m_bmih.bitCount, c.fields.bitCount);
        EXPECT_EQ(skin.m_bmih.clrUsed, c.fields.clrUsed);
        EXPECT_EQ(skin.m_nBytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(skin.m_nStride, c.stride);
        EXPECT_EQ(skin.m_hBitmap->size(), QSize(c.fields.width, c.fields.height));
    }
}

TEST_F(SkinTest, LoadCopiesTheMasks) {
    Fields s;
    s.bitCount = 16;
    s.compression = talvenik::kBitmapBitfields;
    s.masks = {0xF800, 0x07E0, 0x001F};
    s.pixels = QByteArray(4, '\0');
    CSkinBitmap skin;
    ASSERT_TRUE(skin.Load(Write("565.bmp", Build(s))));
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas
    // into extra macro arguments.
    EXPECT_EQ(skin.m_dwMasks, (std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F}));
}

TEST_F(SkinTest, AFailedLoadLeavesTheHolderEmpty) {
    const QByteArray good = Build(bmp_fixture::FourByTwo());
    const QString goodPath = Write("good.bmp", good);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    const QString failures[] = {
        dir.filePath(QStringLiteral("absent.bmp")),
        dir.filePath(QStringLiteral("folder.bmp")),
        Write("text.bmp", "[TALVENIK]\r\nNAME=Alice\r\n"),
        Write("truncated.bmp", good.left(good.size() - 1)),
    };
    for (const QString& path : failures) {
        SCOPED_TRACE(path.toStdString());
        CSkinBitmap skin;
        // The holder is filled first, so the null checks below prove that a failing Load drops the
        // earlier picture instead of keeping it.
        ASSERT_TRUE(skin.Load(goodPath));
        EXPECT_FALSE(skin.Load(path));
        EXPECT_EQ(skin.m_hBitmap, nullptr);
        EXPECT_EQ(skin.m_pBits, nullptr);
    }
}

TEST_F(SkinTest, LoadReplacesAndFreeEmpties) {
    CSkinBitmap skin;
    ASSERT_TRUE(skin.Load(Write("four.bmp", Build(bmp_fixture::FourByTwo()))));
    ASSERT_TRUE(skin.Load(WriteGradient(7, 3)));
    EXPECT_EQ(skin.m_bmih.width, 7);
    // Column 6 lies outside the first picture, which is 4 wide, so this pixel can only come from
    // the second one.
    EXPECT_EQ(skin.m_hBitmap->pixel(6, 2), GradientAt(6, 2));
    skin.Free();
    EXPECT_EQ(skin.m_hBitmap, nullptr);
    EXPECT_EQ(skin.m_pBits, nullptr);
    // Freeing an already empty holder is allowed and leaves it empty.
    skin.Free();
    EXPECT_EQ(skin.m_pBits, nullptr);
}

TEST_F(SkinTest, RelativeNamesResolveAgainstTheCurrentDirectory) {
    Write("upskin.bmp", Build(bmp_fixture::FourByTwo()));
    CurrentFolder current;
    ASSERT_TRUE(current.Enter(dir.path()));
    CSkinBitmap upper;
    CSkinBitmap lower;
    const bool upperLoaded = upper.Load(QStringLiteral("upskin.bmp"));
    // Only upskin.bmp was written to the folder, so the same kind of bare name must fail here.
    const bool lowerLoaded = lower.Load(QStringLiteral("lowskin.bmp"));
    EXPECT_TRUE(upperLoaded);
    EXPECT_FALSE(lowerLoaded);
}

TEST_F(SkinTest, TheUpperBandCopiesThirtyRowsFromTheTopLeft) {
    CSkinBitmap skin;
    ASSERT_TRUE(skin.Load(WriteGradient(40, 40)));
    QImage client = Client();
    {
        // The inner block destroys the painter, which ends painting on the image before its pixels
        // are read.
        QPainter painter(&client);
        PaintSkinBand(painter, skin, talvenik::kUpperSkinBandOrigin);
    }
    EXPECT_EQ(client.pixel(0, 0), GradientAt(0, 0));
    EXPECT_TRUE(RegionIs(client, QRect(0, 0, 40, 30), GradientAt));
    // The bitmap has 40 rows, yet row 30 must stay background: the band stops after its rows 0 to
    // 29.
    EXPECT_TRUE(RegionIsBackground(client, QRect(0, 30, kClientWidth, 1)));
    EXPECT_TRUE(RegionIsBackground(client, QRect(40, 0, kClientWidth - 40, 30)));
}

TEST_F(SkinTest, TheLowerBandSitsAtRow330) {
    CSkinBitmap skin;
    ASSERT_TRUE(skin.Load(WriteGradient(40, 40)));
    QImage client = Client();
    {
        QPainter painter(&client);
        PaintSkinBand(painter, skin, talvenik::kLowerSkinBandOrigin);
    }
    // The band covers rows 330 to 359. Its source starts again at row 0, so client row 335 shows
    // bitmap row 5.
    EXPECT_TRUE(RegionIsBackground(client, QRect(0, 0, kClientWidth, 330)));
    EXPECT_TRUE(RegionIs(client, QRect(0, 330, 40, 30),
                         [](int x, int y) { return GradientAt(x, y - 330); }));
    EXPECT_TRUE(RegionIsBackground(client, QRect(0, 360, kClientWidth, kClientHeight - 360)));
}

TEST_F(SkinTest, AWiderBitmapIsClippedAtTheRightEdge) {
    CSkinBitmap skin;
    ASSERT_TRUE(skin.Load(WriteGradient(500, 30)));
    QImage client = Client();
    {
        QPainter painter(&client);
        PaintSkinBands(painter, skin, skin);
    }
    // Columns 0 to 410 match the bitmap one to one, so the 500 pixels are cut off, not scaled down
    // to fit.
    EXPECT_TRUE(RegionIs(client, QRect(0, 0, kClientWidth, 30), GradientAt));
    EXPECT_TRUE(RegionIs(client, QRect(0, 330, kClientWidth, 30),
                         [](int x, int y) { return GradientAt(x, y - 330); }));
    EXPECT_TRUE(RegionIsBackground(client, QRect(0, 30, kClientWidth, 300)));
}

TEST_F(SkinTest, BelowAShortBitmapTheBackgroundShows) {
    CSkinBitmap skin;
    ASSERT_TRUE(skin.Load(WriteGradient(10, 5)));
    QImage client = Client();
    {
        QPainter painter(&client);
        PaintSkinBand(painter, skin, talvenik::kUpperSkinBandOrigin);
    }
    EXPECT_TRUE(RegionIs(client, QRect(0, 0, 10, 5), GradientAt));
    // These are rows 5 to 34, which run past the end of the band at row 30, so the rows the bitmap
    // lacks are neither stretched nor repeated.
    EXPECT_TRUE(RegionIsBackground(client, QRect(0, 5, kClientWidth, 30)));
}

TEST_F(SkinTest, AnEmptyHolderPaintsNothing) {
    CSkinBitmap upper;
    CSkinBitmap lower;
    // The two holders are empty in different ways: upper was never loaded, lower had a load that
    // failed.
    ASSERT_FALSE(lower.Load(dir.filePath(QStringLiteral("lowskin.bmp"))));
    QImage client = Client();
    {
        QPainter painter(&client);
        PaintSkinBands(painter, upper, lower);
        CSkinDC dc(upper, painter);
        // The direct copy is tried as well, with a size far beyond the band's, and must also leave
        // the client untouched.
        dc.CopyTo(QPoint(0, 0), QSize(kClientWidth, kClientHeight));
    }
    EXPECT_TRUE(RegionIsBackground(client, client.rect()));
}

TEST_F(SkinTest, CopyingReplacesPixelsAndLeavesThePainterAsItWas) {
    CSkinBitmap skin;
    ASSERT_TRUE(skin.Load(WriteGradient(4, 4)));
    QImage client(8, 8, QImage::Format_ARGB32);
    client.fill(Qt::transparent);
    QPainter painter(&client);
    // Either setting would alter the result if the copy obeyed it; half opacity alone would leave
    // a pixel on the transparent target about half transparent. Both must still be set afterwards.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.setOpacity(0.5);
    PaintSkinBand(painter, skin, QPoint(2, 2));
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_Multiply);
    EXPECT_EQ(painter.opacity(), 0.5);
    // The painter's state is checked before this call, while it is still active, and the pixels
    // after it.
    painter.end();
    // Copied as they are: opaque, not blended with the transparent target.
    EXPECT_EQ(client.pixel(2, 2), GradientAt(0, 0));
    // The 4 by 4 bitmap placed at (2, 2) ends at (5, 5), which shows its last pixel (3, 3).
    EXPECT_EQ(client.pixel(5, 5), GradientAt(3, 3));
    EXPECT_EQ(client.pixel(1, 1), 0u);
}

// A stand-in for the main window: paints both bands first in its paint event.
class BandedWidget : public QWidget {
public:
    // The widget keeps references, so both holders must outlive it; the test declares them first,
    // and they are therefore destroyed last.
    BandedWidget(const CSkinBitmap& upper, const CSkinBitmap& lower)
        : m_upper(upper), m_lower(lower) {
        setFixedSize(kClientWidth, kClientHeight);
        // Qt fills the widget with the palette's Window colour before paintEvent runs, which gives
        // the bands the same background as Client().
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor::fromRgb(kBackground));
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintSkinBands(painter, m_upper, m_lower);
    }

private:
    const CSkinBitmap& m_upper;
    const CSkinBitmap& m_lower;
};

TEST_F(SkinTest, AWidgetShowsOnlyTheUpperBandWhenOnlyItLoaded) {
    CSkinBitmap upper;
    CSkinBitmap lower;
    ASSERT_TRUE(upper.Load(WriteGradient(200, 40)));
    ASSERT_FALSE(lower.Load(dir.filePath(QStringLiteral("lowskin.bmp"))));
    BandedWidget widget(upper, lower);
    const QImage shot = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grabbed picture is in device pixels, so this holds at a device pixel ratio of 1. It is
    // fatal because the region checks read pixels up to these bounds.
    ASSERT_EQ(shot.size(), QSize(kClientWidth, kClientHeight));
    EXPECT_TRUE(RegionIs(shot, QRect(0, 0, 200, 30), GradientAt));
    EXPECT_TRUE(RegionIsBackground(shot, QRect(200, 0, kClientWidth - 200, 30)));
    EXPECT_TRUE(RegionIsBackground(shot, QRect(0, 30, kClientWidth, kClientHeight - 30)));
}

// --- the public BMP suite ---

// Paints the file as both bands and checks them against `reference` (or the
// holder's own picture) or, when the file did not load, against the
// background.
void PaintAndCheck(const QString& path, bool mustLoad, const QImage* reference) {
    SCOPED_TRACE(path.toStdString());
    CSkinBitmap skin;
    const bool loaded = skin.Load(path);
    if (mustLoad) {
        // This returns from the helper only, so the caller's loop goes on to the next file.
        ASSERT_TRUE(loaded);
    }
    QImage client = Client();
    {
        QPainter painter(&client);
        PaintSkinBands(painter, skin, skin);
    }
    if (!loaded) {
        EXPECT_TRUE(RegionIsBackground(client, client.rect()));
        return;
    }
    // Without a reference the holder's own picture is the measure, which checks the painting but
    // not the decoding.
    const QImage& source = reference != nullptr ? *reference : *skin.m_hBitmap;
    const int w = std::min(skin.m_bmih.width, kClientWidth);
    // The height is taken from the picture because a BMP header may store a negative height for
    // rows kept top to bottom. A picture 5 rows high gives h = 5, one of 64 rows gives 30.
    const int h = std::min(source.height(), talvenik::kSkinBandHeight);
    // The client is RGB32 and reads back as opaque, so the source's alpha is forced to FF before
    // comparing.
    auto picture = [&](int x, int y) { return source.pixel(x, y) | 0xFF000000u; };
    EXPECT_TRUE(RegionIs(client, QRect(0, 0, w, h), picture));
    EXPECT_TRUE(
        RegionIs(client, QRect(0, 330, w, h), [&](int x, int y) { return picture(x, y - 330); }));
    // Everything from the end of the upper picture to row 329 is background: 300 rows for a full
    // band, 325 for a picture 5 rows high.
    EXPECT_TRUE(RegionIsBackground(client, QRect(0, h, kClientWidth, 330 - h)));
    if (w < kClientWidth) {
        EXPECT_TRUE(RegionIsBackground(client, QRect(w, 0, kClientWidth - w, 30)));
    }
}

TEST(SkinSuite, EveryGoodFilePaintsItsBand) {
    SKIP_WITHOUT_BMP_SUITE();
    const QStringList files = BmpSuiteFiles("g");
    // An empty list would let the loop pass without checking a single file.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        // Qt's BMP reader supplies the expected picture, so these files are checked for their
        // decoded colours as well as their position.
        const QImage reference = QImage(path, "bmp").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(reference.isNull()) << path.toStdString();
        PaintAndCheck(path, true, &reference);
    }
}

TEST(SkinSuite, QuestionableAndBadFilesPaintSafelyOrNotAtAll) {
    SKIP_WITHOUT_BMP_SUITE();
    const QStringList files = BmpSuiteFiles("q") + BmpSuiteFiles("b");
    ASSERT_FALSE(files.isEmpty());
    // Loading is optional here: a file that loads must paint its own picture in both bands, and
    // one that does not must leave the whole client as background.
    for (const QString& path : files)
        PaintAndCheck(path, false, nullptr);
}

} // namespace
