// SPDX-License-Identifier: MIT
// Writes the desktop theme's icon files from icon 128's own pictures, so the
// menu shows the same emblem as the window: a PNG at every size the window
// offers its icon at (resources/app_icon.cpp: each a picture of the icon with
// every pixel repeated a whole number of times, so pixel art stays crisp and
// no colour is invented), and a scalable SVG of the large picture, one
// rectangle for each run of same-coloured pixels in a row.
//
//   talvenik_export_icon OUTPUT_DIR ICON_NAME
//
// writes OUTPUT_DIR/SIZExSIZE/apps/ICON_NAME.png and
// OUTPUT_DIR/scalable/apps/ICON_NAME.svg.

#include "platform/resource_loader.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

bool MakeFolder(const QString& dir, const QString& path) {
    if (QDir().mkpath(dir))
        return true;
    std::fprintf(stderr, "talvenik_export_icon: cannot write %s\n", qPrintable(path));
    return false;
}

bool WritePng(const QImage& image, const QString& outputDir, const QString& iconName) {
    const QString size = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    const QString dir = outputDir + QLatin1Char('/') + size + QStringLiteral("/apps");
    const QString path = dir + QLatin1Char('/') + iconName + QStringLiteral(".png");
    if (!MakeFolder(dir, path))
        return false;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "talvenik_export_icon: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The picture as rectangles on a grid of its own pixels: a renderer at any
// size draws the same pixel art, with crisp edges.
QByteArray SvgOf(const QImage& image) {
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
               .arg(image.width())
               .arg(image.height())
               .toUtf8();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            const QRgb pixel = image.pixel(x, y);
            int end = x + 1;
            while (end < image.width() && image.pixel(end, y) == pixel)
                ++end;
            if (qAlpha(pixel) != 0) {
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" "
                                      "fill=\"#%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(pixel & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                           .toUtf8();
            }
            x = end;
        }
    }
    svg += "</svg>\n";
    return svg;
}

bool WriteSvg(const QImage& image, const QString& outputDir, const QString& iconName) {
    const QString dir = outputDir + QStringLiteral("/scalable/apps");
    const QString path = dir + QLatin1Char('/') + iconName + QStringLiteral(".svg");
    if (!MakeFolder(dir, path))
        return false;
    QFile file(path);
    const QByteArray svg = SvgOf(image);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(svg) != svg.size() ||
        !file.flush()) {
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

    const int id = talvenik::res::kAppIconId;
    const talvenik::res::IconResource* icon = talvenik::res::FindIconResource(id);
    const auto sizes = talvenik::res::FindIconSizes(id);
    if (icon == nullptr || sizes.empty()) {
        std::fprintf(stderr, "talvenik_export_icon: icon %d is missing\n", id);
        return 1;
    }
    for (const talvenik::res::IconSize& size : sizes) {
        // The pictures are drawn as the window's icon draws them.
        const QImage image = talvenik::IconSizeImage(size);
        if (image.size() != QSize(size.size, size.size)) {
            std::fprintf(stderr, "talvenik_export_icon: icon %d's %d px picture is %dx%d\n", id,
                         size.size, image.width(), image.height());
            return 1;
        }
        if (!WritePng(image, outputDir, iconName))
            return 1;
    }
    return WriteSvg(talvenik::PixelArtImage(icon->large), outputDir, iconName) ? 0 : 1;
}
