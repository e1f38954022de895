// SPDX-License-Identifier: MIT
// The theme icons that the build draws must be the program icon's own pictures: the
// desktop menu and the window's title bar show the same emblem.

#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

QString IconPath(int size) {
    return QStringLiteral(TALVENIK_BINARY_DIR "/desktop/icons/%1x%1/apps/" TALVENIK_APP_ID ".png")
        .arg(size);
}

// The colour a picture's pixel stands for, as the PNG stores it.
QRgb ArtPixel(const talvenik::res::PixelArt& art, int x, int y) {
    const char c = art.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    if (c == '.')
        return 0x00000000u;
    const int index = c <= '9' ? c - '0' : c - 'A' + 10;
    return 0xFF000000u | talvenik::res::kIconPalette[index];
}

// A fully transparent pixel counts as transparent whatever colour it carries.
QRgb Normalised(QRgb pixel) {
    return qAlpha(pixel) == 0 ? 0x00000000u : pixel;
}

const talvenik::res::IconResource& AppIcon() {
    const talvenik::res::IconResource* icon =
        talvenik::res::FindIconResource(talvenik::res::kAppIconId);
    EXPECT_NE(icon, nullptr);
    return *icon;
}

struct Case {
    int size;
    bool fromSmall;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.size << " px from the " << (c.fromSmall ? "small" : "large") << " picture";
}

class ThemeIconTest : public ::testing::TestWithParam<Case> {};

TEST_P(ThemeIconTest, SameSizePictureIsCopiedPixelForPixel) {
    const Case c = GetParam();
    const talvenik::res::PixelArt& art = c.fromSmall ? AppIcon().small : AppIcon().large;
    ASSERT_EQ(art.width, c.size);
    QImage image(IconPath(c.size));
    ASSERT_FALSE(image.isNull()) << IconPath(c.size).toStdString();
    ASSERT_EQ(image.size(), QSize(c.size, c.size));
    ASSERT_TRUE(image.hasAlphaChannel());
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x)
            ASSERT_EQ(Normalised(image.pixel(x, y)), ArtPixel(art, x, y)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIconTest, ::testing::Values(Case{16, true}, Case{32, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::to_string(info.param.size) + "px";
                         });

// 48 pixels are the large picture enlarged by half: every pixel is the large
// picture's pixel under its centre, so no colour is blended or invented, and
// every source pixel survives (one in two becomes two pixels wide).
TEST(ThemeIcon48, IsTheLargePictureEnlargedByHalfWithoutBlending) {
    const talvenik::res::PixelArt& art = AppIcon().large;
    QImage image(IconPath(48));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(48, 48));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(Normalised(image.pixel(x, y)),
                      ArtPixel(art, (2 * x + 1) / 3, (2 * y + 1) / 3))
                << "at " << x << "," << y;
}

TEST(ExportIconTool, RefusesBadArgumentsWithUsageStatus) {
    const QString tool = QStringLiteral(TALVENIK_BINARY_DIR "/desktop/talvenik_export_icon");
    ASSERT_TRUE(QFileInfo(tool).isExecutable());
    const QStringList cases[] = {{},
                                 {QStringLiteral("only-one")},
                                 {QStringLiteral("dir"), QStringLiteral("a/b")},
                                 {QStringLiteral("dir"), QString()}};
    for (const QStringList& args : cases) {
        QProcess process;
        process.start(tool, args);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2) << args.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(ExportIconTool, ReportsAFolderItCannotWrite) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file where the size folder should go.
    const QString blocked = dir.path() + QStringLiteral("/16x16");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QProcess process;
    process.start(QStringLiteral(TALVENIK_BINARY_DIR "/desktop/talvenik_export_icon"),
                  {dir.path(), QStringLiteral("x")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("cannot write"));
}

} // namespace
