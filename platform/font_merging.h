// SPDX-License-Identifier: MIT
#pragma once

// The dialog font draws from its own face only: a text shown in a font that
// may borrow glyphs from other faces makes the toolkit rank every installed
// face for each script the text uses (one Latin, one for kanji, one each for
// the two kana), before any glyph is drawn. The program's own texts are in the
// stand-in face. A text that needs a character the face lacks (a name typed or
// read from the settings, a file name, a release note) is shown in the same
// font allowed to borrow, so it is never drawn as boxes.

#include <QFont>
#include <QStringView>

class QWidget;

namespace talvenik {

// Whether the first face of `font` has a glyph for every character of `text`
// that is drawn at all (line ends, tabs and other control characters are not).
bool FaceHasGlyphsFor(const QFont& font, QStringView text);

// `font`, borrowing glyphs from other faces only where its own face lacks one
// of `text`.
QFont FontShowing(const QFont& font, QStringView text);

// `font`, borrowing glyphs from other faces wherever its own face lacks one:
// for windows that list texts from outside, such as file names.
QFont BorrowingFont(const QFont& font);

// Gives `widget` the font of FontShowing, where its font does not already
// borrow or keep to its face as `text` needs.
void UseFontShowing(QWidget& widget, QStringView text);

} // namespace talvenik
