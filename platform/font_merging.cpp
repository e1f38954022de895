// SPDX-License-Identifier: MIT
#include "platform/font_merging.h"

#include <QRawFont>
#include <QWidget>

namespace talvenik {

namespace {

bool Drawn(char32_t c) {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x2028 && c != 0x2029;
}

QFont WithMerging(const QFont& font, bool merging) {
    const int strategy = font.styleStrategy();
    // Unchanged, the font keeps the engines it has already looked up.
    if (!(strategy & QFont::NoFontMerging) == merging)
        return font;
    QFont result = font;
    result.setStyleStrategy(QFont::StyleStrategy(merging ? strategy & ~QFont::NoFontMerging
                                                         : strategy | QFont::NoFontMerging));
    return result;
}

} // namespace

bool FaceHasGlyphsFor(const QFont& font, QStringView text) {
    // Asked of the face alone: a borrowing font would rank the other faces.
    // Its engine is looked up once, not again for every character.
    const QRawFont face = QRawFont::fromFont(WithMerging(font, false));
    for (const char32_t c : text.toUcs4()) {
        if (Drawn(c) && !face.supportsCharacter(c))
            return false;
    }
    return true;
}

QFont FontShowing(const QFont& font, QStringView text) {
    return WithMerging(font, !FaceHasGlyphsFor(font, text));
}

QFont BorrowingFont(const QFont& font) {
    return WithMerging(font, true);
}

void UseFontShowing(QWidget& widget, QStringView text) {
    const QFont current = widget.font();
    const QFont wanted = FontShowing(current, text);
    // Setting a font lays the control out again: only when it changes.
    if (wanted.styleStrategy() != current.styleStrategy())
        widget.setFont(wanted);
}

} // namespace talvenik
