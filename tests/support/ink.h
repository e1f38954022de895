// SPDX-License-Identifier: MIT
#pragma once

// What a test sees in a widget's picture: where its text's ink lies and how
// many pixels have a colour. A check says which pixels count (darker than a
// grey, near a colour, tinted towards one channel) and where to look. Glyph
// edges are smoothed into the background, so every check takes a margin; a
// coloured text reaches its pure colour only in the core of its strokes.

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>

// The box round the pixels that count, and how many there are; the box's
// sides are -1 when none does.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
    int pixels = 0;
    bool any() const { return pixels > 0; }
};

// The area less `frame` pixels on every side: a control's inside, without
// its border.
inline QRect Inside(const QRect& area, int frame) {
    return area.adjusted(frame, frame, -frame, -frame);
}

// The ink of the pixels in `area` (clipped to the image) for which
// `counts(QRgb)` holds.
template <class Counts> Ink FindInk(const QImage& image, const QRect& area, Counts counts) {
    Ink ink;
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (!counts(image.pixel(x, y)))
                continue;
            ++ink.pixels;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

template <class Counts> Ink FindInk(const QImage& image, Counts counts) {
    return FindInk(image, image.rect(), counts);
}

template <class Counts> int CountPixels(const QImage& image, const QRect& area, Counts counts) {
    return FindInk(image, area, counts).pixels;
}

template <class Counts> int CountPixels(const QImage& image, Counts counts) {
    return CountPixels(image, image.rect(), counts);
}

// --- which pixels count ---

// Darker than `grey` (0 black to 255 white): dark text on a light background,
// where the background's own lines are lighter than that.
inline auto DarkerThan(int grey) {
    return [grey](QRgb p) { return qGray(p) < grey; };
}

// Clearly darker than `background`, whatever its colour: at least `margin`
// below it in grey or in any one channel.
inline auto StandsOutFrom(QRgb background, int margin = 80) {
    return [background, margin](QRgb p) {
        return qGray(p) + margin <= qGray(background) || qRed(p) + margin <= qRed(background) ||
               qGreen(p) + margin <= qGreen(background) || qBlue(p) + margin <= qBlue(background);
    };
}

// Of about that colour: its three channels differ from the colour's by no
// more than `tolerance` together.
inline auto Near(QColor colour, int tolerance = 60) {
    return [colour, tolerance](QRgb p) {
        return std::abs(qRed(p) - colour.red()) + std::abs(qGreen(p) - colour.green()) +
                   std::abs(qBlue(p) - colour.blue()) <=
               tolerance;
    };
}

enum class Channel { Red, Green, Blue };

// One channel stands out from the two others by `margin`: where a coloured
// text's thin strokes are smoothed into the background, they are still
// tinted.
inline auto Tinted(Channel strong, int margin = 80) {
    return [strong, margin](QRgb p) {
        const int channels[] = {qRed(p), qGreen(p), qBlue(p)};
        const int s = static_cast<int>(strong);
        int others = 0;
        for (int i = 0; i < 3; ++i)
            if (i != s)
                others = std::max(others, channels[i]);
        return channels[s] - others >= margin;
    };
}
