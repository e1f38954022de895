// SPDX-License-Identifier: MIT
#include "platform/resource_loader.h"

#include "platform/text_cp932.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

namespace talvenik {
namespace {

int PaletteIndex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Each resource is made once and the same object handed out at every call:
// the toolkit keeps what it draws from an icon or a cursor keyed by the
// picture's identity (scaled icon pictures in its picture cache, an X cursor
// per cursor picture), so a fresh picture at every opening of a dialog would
// add an entry each time and never reuse one. They live as long as the
// application object, which their pictures need.
struct MadeResources : QObject {
    using QObject::QObject;
    QHash<int, QIcon> icons;
    QHash<int, QIcon> windowIcons;
    QHash<int, QCursor> cursors;
};

MadeResources* Made() {
    static QPointer<MadeResources> made;
    if (!made && QCoreApplication::instance())
        made = new MadeResources(QCoreApplication::instance());
    return made;
}

} // namespace

QImage PixelArtImage(const res::PixelArt& art) {
    if (art.width <= 0 || art.height <= 0)
        return {};
    QImage image(art.width, art.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int rows = std::min(art.height, static_cast<int>(art.rows.size()));
    for (int y = 0; y < rows; ++y) {
        const std::string_view row = art.rows[static_cast<std::size_t>(y)];
        const int columns = std::min(art.width, static_cast<int>(row.size()));
        for (int x = 0; x < columns; ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            if (c == '#') {
                image.setPixel(x, y, 0xFFFFFFFFu);
            } else if (const int index = PaletteIndex(c); index >= 0) {
                image.setPixel(x, y, 0xFF000000u | res::kIconPalette[index]);
            }
        }
    }
    return image;
}

QIcon LoadIconResource(int id) {
    if (MadeResources* made = Made()) {
        if (const auto it = made->icons.constFind(id); it != made->icons.constEnd())
            return *it;
    }
    const res::IconResource* icon = res::FindIconResource(id);
    if (!icon)
        return {};
    QIcon result;
    result.addPixmap(QPixmap::fromImage(PixelArtImage(icon->large)));
    result.addPixmap(QPixmap::fromImage(PixelArtImage(icon->small)));
    if (MadeResources* made = Made())
        made->icons.insert(id, result);
    return result;
}

QImage IconSizeImage(const res::IconSize& size) {
    const QImage picture = PixelArtImage(size.art);
    if (picture.isNull() || size.factor <= 1)
        return picture;
    // Each pixel repeated by hand: the toolkit's general scaling costs a
    // millisecond or two for the large sizes, on every start.
    const int factor = size.factor;
    const int width = picture.width() * factor;
    const int height = picture.height() * factor;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y / factor));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = from[x / factor];
    }
    return image;
}

QIcon LoadWindowIcon(int id) {
    if (MadeResources* made = Made()) {
        if (const auto it = made->windowIcons.constFind(id); it != made->windowIcons.constEnd())
            return *it;
    }
    QIcon result;
    for (const res::IconSize& size : res::FindIconSizes(id)) {
        if (size.size <= kLargestWindowIconSize)
            result.addPixmap(QPixmap::fromImage(IconSizeImage(size)));
    }
    if (MadeResources* made = Made())
        made->windowIcons.insert(id, result);
    return result;
}

QCursor LoadCursorResource(int id) {
    if (MadeResources* made = Made()) {
        if (const auto it = made->cursors.constFind(id); it != made->cursors.constEnd())
            return *it;
    }
    const res::CursorResource* cursor = res::FindCursorResource(id);
    if (!cursor)
        return QCursor(Qt::ArrowCursor);
    const QCursor result(QPixmap::fromImage(PixelArtImage(cursor->image)), cursor->hotX,
                         cursor->hotY);
    if (MadeResources* made = Made())
        made->cursors.insert(id, result);
    return result;
}

QString LoadStringResource(int id) {
    return FromUtf8(res::LoadResourceString(id));
}

} // namespace talvenik
