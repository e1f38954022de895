// SPDX-License-Identifier: MIT
#pragma once

// The dialog font and the dialog units of the program's templates. Positions
// in a template are in dialog units: a quarter of the font's average Latin
// letter width across and an eighth of its height down, so that a dialog grows
// and shrinks with its font. Each number of a control (x, y, width, height)
// becomes pixels on its own, rounded to the nearest pixel with halves away
// from zero (MulDiv): a control's pixels follow from its template and the two
// base units alone, and can be worked out by hand.
//
// The templates give a line of text one em: a static one line high is 8 units
// high, which is 12 pixels at 9 points. The stand-in's glyphs reach further
// below the base line than one em leaves room for, so it is measured as one
// em high all the same, for the dialog units and for the lines of a static
// alike; measured by its ascent and descent, every dialog and every line of
// text would grow and no longer match the templates' numbers.

#include <QFont>
#include <QRect>

#include <string_view>

namespace talvenik {

// a * b / c rounded to the nearest integer, halves away from zero, in 64 bits;
// -1 when c is 0 or the result does not fit.
int MulDiv(int a, int b, int c);

// The font of a template: face and size in points. A face that is not installed
// (the templates name a Windows face) is replaced by an installed Japanese font
// with the same kind of proportional glyphs. The size becomes a pixel height
// as at 96 dots per inch, so 9 points is 12 pixels on every screen. Glyphs are
// hinted fully and placed on whole pixels, and come from that one face only
// (see font_merging.h for texts that need more).
QFont DialogFont(std::string_view face, int pointSize);

// The height of a line of text in the dialog font, in pixels: its em. The
// stand-in keeps its own ascent and descent, which add up to a little more.
int DialogLineHeight(const QFont& font);

// What one dialog unit is worth in pixels, times 4 across and times 8 down.
struct DialogBaseUnits {
    int x = 0; // average width of the 52 letters A-Z a-z, rounded
    int y = 0; // DialogLineHeight, the font's em

    friend bool operator==(const DialogBaseUnits&, const DialogBaseUnits&) = default;
};

DialogBaseUnits MeasureDialogBaseUnits(const QFont& font);

// Position and size are mapped one by one, as the controls of a template are
// placed: x and width by base.x / 4, y and height by base.y / 8.
QRect MapDialogRect(const QRect& dialogUnits, DialogBaseUnits base);

} // namespace talvenik
