// SPDX-License-Identifier: MIT
#include "font_merging.h"

#include <QFontMetrics>
#include <QWidget>

namespace talvenik {

namespace {

bool Drawn(char32_t c) {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x2028 && c != 0x2029;
}

QFont WithMerging(const QFont& font, bool merging) {
    QFont result = font;
    const int strategy = font.styleStrategy();
    result.setStyleStrategy(QFont::StyleStrategy(merging ? strategy & ~QFont::NoFontMerging
                                                         : strategy | QFont::NoFontMerging));
    return result;
}

} // namespace

bool FaceHasGlyphsFor(const QFont& font, QStringView text) {
    // Asked of the face alone: a borrowing font would rank the other faces.
    const QFontMetrics face(WithMerging(font, false));
    for (const char32_t c : text.toUcs4()) {
        if (Drawn(c) && !face.inFontUcs4(c))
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
