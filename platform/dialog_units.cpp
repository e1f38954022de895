// SPDX-License-Identifier: MIT
#include "platform/dialog_units.h"

#include "platform/text_cp932.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace talvenik {

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t divisor = c;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const std::int64_t half = divisor / 2;
    const std::int64_t result =
        product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > INT32_MAX || result < -INT32_MAX)
        return -1;
    return static_cast<int>(result);
}

namespace {

// Installed stand-ins for the Windows Japanese UI faces, best match first.
void RegisterSubstitutes() {
    static const bool done = [] {
        const QStringList proportional = {
            QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
            QStringLiteral("VL PGothic"), QStringLiteral("Noto Sans CJK JP"),
            QStringLiteral("IPAGothic")};
        const QStringList monospaced = {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                        QStringLiteral("VL Gothic"),
                                        QStringLiteral("Noto Sans Mono CJK JP")};
        QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), proportional);
        QFont::insertSubstitutions(QStringLiteral("MS PGothic"), proportional);
        QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), monospaced);
        QFont::insertSubstitutions(QStringLiteral("MS Gothic"), monospaced);
        return true;
    }();
    (void)done;
}

} // namespace

QFont DialogFont(std::string_view face, int pointSize) {
    RegisterSubstitutes();
    const QString named = FromUtf8(face);
    QFont font(named);
    // A face that is not installed would be looked for, and missed, again for
    // every size, stretch and script the font is used in, each miss a search
    // through the system's fonts. Its stand-ins are named first instead.
    // Whether a face is installed is asked once: the answer costs a query to
    // the system's font configuration.
    static thread_local QHash<QString, QStringList> families;
    auto known = families.constFind(named);
    if (known == families.cend()) {
        QStringList list = {named};
        if (!QFontDatabase::hasFamily(named))
            list = QFont::substitutes(named) + list;
        known = families.insert(named, list);
    }
    font.setFamilies(*known);
    font.setPixelSize(MulDiv(pointSize, 96, 72));
    font.setStyleHint(QFont::SansSerif);
    // Dialog text is small, and drawn sharp: each glyph hinted by the font's
    // own instructions, its advance and place whole pixels, so a letter looks
    // the same wherever it stands. The light hinting most desktops ask for
    // runs an outline analysis for every glyph and places glyphs at fractions
    // of a pixel, each fraction a glyph image of its own, which cost the main
    // window a tenth of its start-up.
    font.setHintingPreference(QFont::PreferFullHinting);
    // The face alone; a text that needs more borrows (font_merging.h).
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

int DialogLineHeight(const QFont& font) {
    // The pixel size the font was matched at, also for a font given in points.
    return QFontInfo(font).pixelSize();
}

DialogBaseUnits MeasureDialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, DialogLineHeight(font)};
}

QRect MapDialogRect(const QRect& du, DialogBaseUnits base) {
    return {MulDiv(du.x(), base.x, 4), MulDiv(du.y(), base.y, 8), MulDiv(du.width(), base.x, 4),
            MulDiv(du.height(), base.y, 8)};
}

} // namespace talvenik
