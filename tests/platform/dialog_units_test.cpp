// SPDX-License-Identifier: MIT
#include "platform/dialog_units.h"
#include "platform/template_dialog.h"
#include "resources/dialog_template.h"
#include "tests/support/dialog_font_build.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGroupBox>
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

// Template 102 with base units 7 x 12, worked out by hand:
// x' = round(x * 7 / 4), y' = round(y * 12 / 8), each of x, y, width, height.
TEST(MainDialogGeometry, ControlsSitWhereTheDialogUnitsPutThem) {
    talvenik::TemplateDialog dialog(102);
    ASSERT_EQ(dialog.baseUnits(), (DialogBaseUnits{7, 12})) << kDialogFontBuild;
    EXPECT_EQ(dialog.size(), QSize(480, 359)); // 274 x 239 units
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    struct Case {
        int id;
        QRect pixels;
    } cases[] = {
        {1000, {75, 36, 121, 18}},  // 43,24 69x12: 75.25, 36, 120.75, 18
        {1021, {14, 248, 443, 62}}, // 8,165 253x41: 14, 247.5, 442.75, 61.5
        {1077, {44, 35, 28, 20}},   // 25,23 16x13: 43.75, 34.5, 28, 19.5
        {1, {303, 309, 88, 21}},    // 173,206 50x14: 302.75, 309, 87.5, 21
        {1017, {420, 180, 37, 14}}, // 240,120 21x9: 420, 180, 36.75, 13.5
        {1076, {11, 38, 32, 12}},   // 6,25 18x8: 10.5, 37.5, 31.5, 12
        {1018, {82, 204, 376, 17}}, // 47,136 215x11: 82.25, 204, 376.25, 16.5
    };
    for (const Case& c : cases) {
        QWidget* w = dialog.item(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->geometry(), c.pixels) << c.id;
    }

    // The group boxes: 5,77 261x75 is 8.75, 115.5, 456.75, 112.5; "ID固有レア",
    // 5,155 259x57, is 8.75, 232.5, 453.25, 85.5 and ends at pixel row 318,
    // above the lower skin band, which the window paints from row 330 on.
    const QList<QGroupBox*> boxes = dialog.findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), 3);
    int found = 0;
    for (const QGroupBox* box : boxes) {
        found += box->geometry() == QRect(9, 116, 457, 113) ? 1 : 0;
        found += box->geometry() == QRect(9, 233, 453, 86) ? 1 : 0;
    }
    EXPECT_EQ(found, 2);
}

TEST(MainDialogGeometry, EveryControlOfEveryTemplateIsMappedTheSameWay) {
    for (int id : {100, 102, 133, 137, 139}) {
        const talvenik::res::DialogTemplate* tmpl = talvenik::res::FindDialogTemplate(id);
        ASSERT_NE(tmpl, nullptr) << id;
        talvenik::TemplateDialog dialog(id);
        EXPECT_EQ(dialog.size(), dialog.mapDialogRect(QRect(0, 0, tmpl->cx, tmpl->cy)).size());
        for (const auto& c : tmpl->controls) {
            if (c.id == -1 || c.kind == talvenik::res::ControlKind::Icon)
                continue;
            QWidget* w = dialog.item(c.id);
            ASSERT_NE(w, nullptr) << id << "/" << c.id;
            EXPECT_EQ(w->geometry(), dialog.mapDialogRect(QRect(c.x, c.y, c.cx, c.cy)))
                << id << "/" << c.id;
        }
    }
}
