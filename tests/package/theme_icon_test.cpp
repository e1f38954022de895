// SPDX-License-Identifier: MIT
// The theme icons that the build draws must be the program icon's own pictures: the
// desktop menu and the window's title bar show the same emblem, at every size
// in crisp pixels.

#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

QString SvgPath() {
    return QStringLiteral(TALVENIK_BINARY_DIR "/desktop/icons/scalable/apps/" TALVENIK_APP_ID
                                              ".svg");
}

// The sizes the build draws and installs (desktop/CMakeLists.txt).
std::vector<int> BuiltSizes() {
    std::vector<int> sizes;
    for (const QString& size : QStringLiteral(TALVENIK_ICON_SIZES).split(QLatin1Char(',')))
        sizes.push_back(size.toInt());
    return sizes;
}

TEST(ThemeIcons, EverySizeTheDesktopExpectsIsDrawnAndInstalled) {
    std::vector<int> offered;
    for (const talvenik::res::IconSize& size :
         talvenik::res::FindIconSizes(talvenik::res::kAppIconId))
        offered.push_back(size.size);
    EXPECT_EQ(offered, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
    EXPECT_EQ(BuiltSizes(), offered);
    // 16 and 32 are icon 128's own pictures.
    const auto sizes = talvenik::res::FindIconSizes(talvenik::res::kAppIconId);
    ASSERT_EQ(sizes.size(), 7u);
    EXPECT_EQ(sizes[0].art.rows.data(), AppIcon().small.rows.data());
    EXPECT_EQ(sizes[0].factor, 1);
    EXPECT_EQ(sizes[2].art.rows.data(), AppIcon().large.rows.data());
    EXPECT_EQ(sizes[2].factor, 1);
}

// Every PNG is its picture with each pixel repeated a whole number of times
// each way: nothing blended, no colour invented, no pixel doubled on one
// side only.
TEST(ThemeIcons, EachPngIsAPictureEnlargedByAWholeNumber) {
    for (const talvenik::res::IconSize& size :
         talvenik::res::FindIconSizes(talvenik::res::kAppIconId)) {
        SCOPED_TRACE(size.size);
        ASSERT_EQ(size.art.width * size.factor, size.size);
        ASSERT_EQ(size.art.height * size.factor, size.size);
        QImage image(IconPath(size.size));
        ASSERT_FALSE(image.isNull()) << IconPath(size.size).toStdString();
        ASSERT_EQ(image.size(), QSize(size.size, size.size));
        ASSERT_TRUE(image.hasAlphaChannel());
        for (int y = 0; y < size.size; ++y)
            for (int x = 0; x < size.size; ++x)
                ASSERT_EQ(Normalised(image.pixel(x, y)),
                          ArtPixel(size.art, x / size.factor, y / size.factor))
                    << "at " << x << "," << y;
    }
}

// The picture drawn for 24 pixels is the same emblem: every colour of the
// large picture, and no other.
TEST(ThemeIcons, TheDrawnPictureHasTheLargePicturesColours) {
    const auto colours = [](const talvenik::res::PixelArt& art) {
        std::set<char> used;
        for (int y = 0; y < art.height; ++y) {
            EXPECT_EQ(art.rows[static_cast<std::size_t>(y)].size(),
                      static_cast<std::size_t>(art.width));
            for (const char c : art.rows[static_cast<std::size_t>(y)])
                used.insert(c);
        }
        return used;
    };
    const auto sizes = talvenik::res::FindIconSizes(talvenik::res::kAppIconId);
    ASSERT_EQ(sizes.size(), 7u);
    ASSERT_EQ(sizes[1].size, 24);
    ASSERT_EQ(sizes[1].art.rows.size(), 24u);
    EXPECT_EQ(colours(sizes[1].art), colours(AppIcon().large));
}

// The scalable icon is the large picture, a rectangle per run of pixels:
// painted on a 32 x 32 grid it gives the picture back, and no two
// rectangles overlap.
TEST(ThemeIcons, TheScalableIconIsTheLargePicture) {
    QFile file(SvgPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << SvgPath().toStdString();
    const QString svg = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(svg.contains(QLatin1String("viewBox=\"0 0 32 32\"")));
    EXPECT_TRUE(svg.contains(QLatin1String("shape-rendering=\"crispEdges\"")));
    QImage painted(32, 32, QImage::Format_ARGB32);
    painted.fill(0x00000000u);
    const QRegularExpression rect(QStringLiteral(
        R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="#([0-9a-f]{6})"/>)re"));
    int rects = 0;
    for (auto it = rect.globalMatch(svg); it.hasNext();) {
        const auto m = it.next();
        const int x = m.captured(1).toInt(), y = m.captured(2).toInt(), w = m.captured(3).toInt();
        const QRgb colour = 0xFF000000u | m.captured(4).toUInt(nullptr, 16);
        ASSERT_LE(x + w, 32);
        ASSERT_LT(y, 32);
        for (int i = x; i < x + w; ++i) {
            ASSERT_EQ(painted.pixel(i, y), 0x00000000u) << "painted twice at " << i << "," << y;
            painted.setPixel(i, y, colour);
        }
        ++rects;
    }
    EXPECT_EQ(svg.count(QLatin1String("<rect")), rects);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(Normalised(painted.pixel(x, y)), ArtPixel(AppIcon().large, x, y))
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
