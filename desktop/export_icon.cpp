// SPDX-License-Identifier: MIT
// Writes the desktop theme's icon files from icon 128's own pictures, so the
// menu shows the same emblem as the window: 16 px from the small picture,
// 32 px from the large one, and 48 px from the large one enlarged by half with
// nearest-neighbour sampling (pixel art stays crisp; no colour is invented).
//
//   talvenik_export_icon OUTPUT_DIR ICON_NAME
//
// writes OUTPUT_DIR/{16x16,32x32,48x48}/apps/ICON_NAME.png.

#include "platform/resource_loader.h"
#include "resources/dialog_template.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

constexpr int kAppIconId = 128;

// Each target pixel takes the source pixel under its centre.
QImage ScaleNearest(const QImage& source, int width, int height) {
    QImage target(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>((2LL * y + 1) * source.height() / (2LL * height));
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>((2LL * x + 1) * source.width() / (2LL * width));
            target.setPixel(x, y, source.pixel(sx, sy));
        }
    }
    return target;
}

bool Write(const QImage& image, const QString& outputDir, const QString& iconName) {
    const QString size = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    const QString dir = outputDir + QLatin1Char('/') + size + QStringLiteral("/apps");
    const QString path = dir + QLatin1Char('/') + iconName + QStringLiteral(".png");
    if (!QDir().mkpath(dir) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "talvenik_export_icon: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || argv[1][0] == '\0' || argv[2][0] == '\0') {
        std::fprintf(stderr, "usage: talvenik_export_icon OUTPUT_DIR ICON_NAME\n");
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const QString iconName = QString::fromLocal8Bit(argv[2]);
    if (iconName.contains(QLatin1Char('/'))) {
        std::fprintf(stderr, "talvenik_export_icon: the icon name must not contain '/'\n");
        return 2;
    }

    const talvenik::res::IconResource* icon = talvenik::res::FindIconResource(kAppIconId);
    if (icon == nullptr) {
        std::fprintf(stderr, "talvenik_export_icon: icon %d is missing\n", kAppIconId);
        return 1;
    }
    // The pictures are drawn as the window's icon draws them.
    const QImage small = talvenik::PixelArtImage(icon->small);
    const QImage large = talvenik::PixelArtImage(icon->large);
    if (small.size() != QSize(16, 16) || large.size() != QSize(32, 32)) {
        std::fprintf(stderr, "talvenik_export_icon: icon %d's pictures are not 16 and 32 pixels\n",
                     kAppIconId);
        return 1;
    }

    const bool ok = Write(small, outputDir, iconName) && Write(large, outputDir, iconName) &&
                    Write(ScaleNearest(large, 48, 48), outputDir, iconName);
    return ok ? 0 : 1;
}
