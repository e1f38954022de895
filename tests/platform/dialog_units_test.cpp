// SPDX-License-Identifier: MIT
#include "dialog_template.h"
#include "dialog_units.h"
#include "template_dialog.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <climits>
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

TEST(DialogBaseUnits, FollowTheLetterWidthsAndHeightOfTheFont) {
    const QFont font = talvenik::DialogFont("ＭＳ Ｐゴシック", 9);
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const DialogBaseUnits units = talvenik::MeasureDialogBaseUnits(font);
    EXPECT_EQ(units.x, (letters / 26 + 1) / 2);
    EXPECT_EQ(units.y, metrics.height());
    // What IPAPGothic at 12 pixels measures: 369 pixels for the 52 letters,
    // 11 above and 2 below the base line. The geometry tests below count on it.
    EXPECT_EQ(letters, 369);
    EXPECT_EQ(units, (DialogBaseUnits{7, 13}));
}

TEST(MapDialogRect, MapsPositionAndSizeEachOnItsOwn) {
    const DialogBaseUnits units{7, 13};
    // x: 5 * 7 / 4 = 8.75; width: 3 * 7 / 4 = 5.25; the right edge is not mapped itself.
    EXPECT_EQ(talvenik::MapDialogRect(QRect(5, 3, 3, 4), units), QRect(9, 5, 5, 7));
    EXPECT_EQ(talvenik::MapDialogRect(QRect(0, 0, 274, 239), units), QRect(0, 0, 480, 388));
}

// Template 102 with base units 7 x 13, worked out by hand:
// x' = round(x * 7 / 4), y' = round(y * 13 / 8), each of x, y, width, height.
TEST(MainDialogGeometry, ControlsSitWhereTheDialogUnitsPutThem) {
    talvenik::TemplateDialog dialog(102);
    ASSERT_EQ(dialog.baseUnits(), (DialogBaseUnits{7, 13}));
    EXPECT_EQ(dialog.size(), QSize(480, 388)); // 274 x 239 units
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    struct Case {
        int id;
        QRect pixels;
    } cases[] = {
        {1000, {75, 39, 121, 20}},  // 43,24 69x12: 75.25, 39, 120.75, 19.5
        {1021, {14, 268, 443, 67}}, // 8,165 253x41: 14, 268.125, 442.75, 66.625
        {1077, {44, 37, 28, 21}},   // 25,23 16x13: 43.75, 37.375, 28, 21.125
        {1, {303, 335, 88, 23}},    // 173,206 50x14: 302.75, 334.75, 87.5, 22.75
        {1017, {420, 195, 37, 15}}, // 240,120 21x9: 420, 195, 36.75, 14.625
        {1076, {11, 41, 32, 13}},   // 6,25 18x8: 10.5, 40.625, 31.5, 13
        {1018, {82, 221, 376, 18}}, // 47,136 215x11: 82.25, 221, 376.25, 17.875
    };
    for (const Case& c : cases) {
        QWidget* w = dialog.item(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->geometry(), c.pixels) << c.id;
    }

    // The first group box, 5,77 261x75: 8.75, 125.125, 456.75, 121.875.
    const QList<QGroupBox*> boxes = dialog.findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), 3);
    bool found = false;
    for (const QGroupBox* box : boxes)
        found = found || box->geometry() == QRect(9, 125, 457, 122);
    EXPECT_TRUE(found);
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
