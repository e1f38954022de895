// SPDX-License-Identifier: MIT
#include "platform/dialog_units.h"
#include "tests/support/dialog_font_build.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

using talvenik::DialogBaseUnits;
using talvenik::MulDiv;

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {43, 7, 4, 75},      // 75.25
        {69, 7, 4, 121},     // 120.75
        {50, 7, 4, 88},      // 87.5 rounds up
        {12, 13, 8, 20},     // 19.5 rounds up
        {-50, 7, 4, -88},    // -87.5 rounds down
        {3, 3, -2, -5},      // -4.5
        {-3, 3, -2, 5},      // 4.5
        {9, 96, 72, 12},     // 9 points at 96 dpi
        {0, 7, 4, 0},        //
        {5, 7, 0, -1},       // no divisor
        {INT_MAX, 2, 1, -1}, // does not fit
        {INT_MAX, 2, 2, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(DialogFont, WindowsFaceBecomesAnInstalledJapaneseFontOfTwelvePixels) {
    const QFont font = talvenik::DialogFont("ＭＳ Ｐゴシック", 9);
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QStringLiteral("IPAPGothic"))
        << "fonts-ipafont-gothic is the dialog font's stand-in (scripts/install-deps)";
    EXPECT_EQ(info.pixelSize(), 12);
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'ア')));
}

TEST(DialogFont, NamesTheStandInFirstOnlyWhenTheFaceIsMissing) {
    // A missing face named first is searched for, and missed, at every use.
    const QFont standIn = talvenik::DialogFont("ＭＳ Ｐゴシック", 9);
    ASSERT_FALSE(standIn.families().isEmpty());
    // Substitutes are kept in lower case; font matching ignores case.
    EXPECT_EQ(standIn.families().first().toLower(), QStringLiteral("ipapgothic"));
    EXPECT_EQ(standIn.families().last(), QStringLiteral("ＭＳ Ｐゴシック"));
    // An installed face is used as it is, substitutes or not.
    QFont::insertSubstitution(QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"));
    const QFont installed = talvenik::DialogFont("IPAGothic", 9);
    QFont::removeSubstitutions(QStringLiteral("IPAGothic"));
    EXPECT_EQ(installed.families(), QStringList{QStringLiteral("IPAGothic")});
    EXPECT_EQ(QFontInfo(installed).family(), QStringLiteral("IPAGothic"));
}

TEST(DialogBaseUnits, FollowTheLetterWidthsAndTheEmOfTheFont) {
    const QFont font = talvenik::DialogFont("ＭＳ Ｐゴシック", 9);
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const DialogBaseUnits units = talvenik::MeasureDialogBaseUnits(font);
    EXPECT_EQ(units.x, (letters / 26 + 1) / 2);
    EXPECT_EQ(units.y, talvenik::DialogLineHeight(font));
    // What IPAPGothic at 12 pixels measures, hinted: 368 pixels for the 52
    // letters, 11 above and 2 below the base line, which the em of 12 does not
    // count. The geometry tests below count on it.
    EXPECT_EQ(letters, 368) << kDialogFontBuild;
    EXPECT_EQ(metrics.height(), 13) << kDialogFontBuild;
    EXPECT_EQ(units, (DialogBaseUnits{7, 12})) << kDialogFontBuild;
}

TEST(DialogFont, PlacesEveryGlyphOnAWholePixel) {
    QTextLayout layout(QStringLiteral("(Name Size 5 Byte / Max 12 Byte) 武器取得比（1=低/13=高）"),
                       talvenik::DialogFont("ＭＳ Ｐゴシック", 9));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const QPointF& at : run.positions()) {
            EXPECT_EQ(at.x(), std::round(at.x())) << "glyph " << glyphs;
            ++glyphs;
        }
    }
    EXPECT_GT(glyphs, 40);
}

TEST(DialogLineHeight, IsTheEmOfEverySize) {
    for (const int points : {8, 9, 10, 12, 14}) {
        const QFont font = talvenik::DialogFont("ＭＳ Ｐゴシック", points);
        EXPECT_EQ(talvenik::DialogLineHeight(font), MulDiv(points, 96, 72)) << points << " pt";
        EXPECT_EQ(talvenik::MeasureDialogBaseUnits(font).y, talvenik::DialogLineHeight(font))
            << points << " pt";
    }
    // A font given in points: its em as the screen makes it.
    QFont points(QStringLiteral("IPAPGothic"));
    points.setPointSize(9);
    EXPECT_EQ(talvenik::DialogLineHeight(points), QFontInfo(points).pixelSize());
}

TEST(MapDialogRect, MapsPositionAndSizeEachOnItsOwn) {
    const DialogBaseUnits units{7, 12};
    // x: 5 * 7 / 4 = 8.75; y: 3 * 12 / 8 = 4.5; width: 3 * 7 / 4 = 5.25; the
    // right edge is not mapped itself.
    EXPECT_EQ(talvenik::MapDialogRect(QRect(5, 3, 3, 4), units), QRect(9, 5, 5, 6));
    // 239 * 12 / 8 = 358.5
    EXPECT_EQ(talvenik::MapDialogRect(QRect(0, 0, 274, 239), units), QRect(0, 0, 480, 359));
}
