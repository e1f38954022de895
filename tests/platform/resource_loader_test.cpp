// SPDX-License-Identifier: MIT
#include "platform/resource_loader.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

#include <QBitmap>
#include <QPixmap>
#include <gtest/gtest.h>

namespace res = talvenik::res;

// Checks pictures drawn from rows of characters, then the icon, cursor and string looked up by
// number. The icon test takes PixelArtImage as its reference, so it relies on the pixel rules that
// the first two tests pin down. A number without a resource gives a null icon, the arrow cursor or
// an empty string.
TEST(ResourceLoader, PixelArtTakesPaletteColoursWhiteAndTransparency) {
    constexpr std::string_view rows[] = {"0C#.", "F9x."};
    const res::PixelArt art{4, 2, rows};
    const QImage image = talvenik::PixelArtImage(art);
    ASSERT_EQ(image.size(), QSize(4, 2));
    EXPECT_EQ(image.pixel(0, 0), 0xFF000000u | res::kIconPalette[0]);
    // A character is a hexadecimal palette index, so 'C' is entry 12; the alpha byte is added
    // because the expected pixel is opaque.
    EXPECT_EQ(image.pixel(1, 0), 0xFF000000u | res::kIconPalette[12]);
    EXPECT_EQ(image.pixel(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(qAlpha(image.pixel(3, 0)), 0);
    EXPECT_EQ(image.pixel(0, 1), 0xFF000000u | res::kIconPalette[15]);
    EXPECT_EQ(image.pixel(1, 1), 0xFF000000u | res::kIconPalette[9]);
    EXPECT_EQ(qAlpha(image.pixel(2, 1)), 0); // not a colour of the art
}

TEST(ResourceLoader, PixelArtWithShortRowsLeavesTheRestTransparent) {
    constexpr std::string_view rows[] = {"0"};
    const QImage image = talvenik::PixelArtImage(res::PixelArt{3, 2, rows});
    ASSERT_EQ(image.size(), QSize(3, 2));
    // One character for a 3x2 picture: only (0, 0) is drawn, (2, 0) lies past the row's end and
    // (0, 1) past the last row.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 1)), 0);
    EXPECT_TRUE(talvenik::PixelArtImage(res::PixelArt{0, 0, {}}).isNull());
}

TEST(ResourceLoader, IconHasBothPicturesOfTheResource) {
    const QIcon icon = talvenik::LoadIconResource(res::kAppIconId);
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    const res::IconResource* data = res::FindIconResource(res::kAppIconId);
    ASSERT_NE(data, nullptr);
    // QImage equality also compares the format, and a pixmap may hand back another one, hence the
    // conversion.
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32),
              talvenik::PixelArtImage(data->small));
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
              talvenik::PixelArtImage(data->large));
    EXPECT_TRUE(talvenik::LoadIconResource(1).isNull());
}

TEST(ResourceLoader, CursorIsWhiteOnTransparentWithItsHotSpot) {
    const QCursor cursor = talvenik::LoadCursorResource(res::kMoveCursorId);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    int white = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            // Partly transparent pixels fail too: each must be opaque white or have alpha 0.
            ASSERT_TRUE(p == 0xFFFFFFFFu || qAlpha(p) == 0) << x << "," << y;
            white += p == 0xFFFFFFFFu ? 1 : 0;
        }
    }
    // A wholly transparent picture would pass the loop, so some white is required.
    EXPECT_GT(white, 50);
    EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu); // the M starts at the hot spot

    EXPECT_EQ(talvenik::LoadCursorResource(1).shape(), Qt::ArrowCursor);
}

TEST(ResourceLoader, StringsByNumber) {
    // The '&' marker comes back unprocessed.
    EXPECT_EQ(talvenik::LoadStringResource(res::kAboutItemTextId),
              QStringLiteral("TALVENIK のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    // The next number holds no string.
    EXPECT_EQ(talvenik::LoadStringResource(res::kAboutItemTextId + 1), QString());
}
