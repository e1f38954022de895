// SPDX-License-Identifier: MIT
#include "platform/caption_fit.h"
#include "platform/dialog_units.h"
#include "platform/static_text.h"
#include "platform/template_dialog.h"
#include "platform/text_cp932.h"
#include "resources/dialog_template.h"
#include "tests/support/dialog_font_build.h"
#include "tests/support/ink.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

namespace res = talvenik::res;
using talvenik::CaptionFitsAt;
using talvenik::CaptionStretch;
using talvenik::FittingStretch;
using talvenik::FromUtf8;
using talvenik::kMinimumStretch;
using talvenik::StaticText;
using talvenik::TemplateDialog;

// ---------------------------------------------------------------------------
// The search

struct StretchCase {
    int widestThatFits; // fits(s) holds for every s up to this
    int expected;
};

// Only the fixed widths 100, 92 and 84 are ever tried or given.
void ExpectOnlyWidths(const std::vector<int>& asked) {
    for (int s : asked) {
        EXPECT_GE(s, kMinimumStretch);
        EXPECT_LE(s, 100);
        EXPECT_EQ((100 - s) % talvenik::kStretchStep, 0) << s << " is no width of its own";
    }
}

TEST(FittingStretch, FindsTheWidestWidthThatFitsOrGivesUp) {
    const std::vector<StretchCase> cases = {{100, 100}, {150, 100}, {99, 92},  {92, 92}, {91, 84},
                                            {85, 84},   {84, 84},   {83, 100}, {0, 100}};
    for (const StretchCase& c : cases) {
        std::vector<int> asked;
        const int stretch = FittingStretch([&](int s) {
            asked.push_back(s);
            return s <= c.widestThatFits;
        });
        EXPECT_EQ(stretch, c.expected) << "fits up to " << c.widestThatFits;
        ExpectOnlyWidths(asked);
        EXPECT_LE(asked.size(), 5u) << "a bisection, not a walk through every width";
    }
}

struct EstimateCase {
    int widestThatFits;
    int estimate;
    int expected;
    size_t mostTrials;
};

TEST(FittingStretch, FromAnEstimateTriesTheWidthBelowItThenItsNeighbours) {
    const std::vector<EstimateCase> cases = {
        {95, 96, 92, 1},                   // the widest width below 100 needs no wider check
        {99, 100, 92, 1}, {92, 92, 92, 1}, // an estimate on a width tries that width
        {95, 90, 92, 2},                   // a width short: the one wider is tried
        {91, 90, 84, 2},                   // ... and turned down
        {88, 97, 84, 2},                   // a width over
        {84, 84, 84, 2},  {84, 86, 84, 2}, {83, 84, 100, 1}, {83, 93, 100, 2}, {0, 10, 100, 1},
    };
    for (const EstimateCase& c : cases) {
        std::vector<int> asked;
        const int stretch = FittingStretch(
            [&](int s) {
                asked.push_back(s);
                return s <= c.widestThatFits;
            },
            c.estimate);
        EXPECT_EQ(stretch, c.expected)
            << "fits up to " << c.widestThatFits << ", estimate " << c.estimate;
        ExpectOnlyWidths(asked);
        EXPECT_LE(asked.size(), c.mostTrials)
            << "fits up to " << c.widestThatFits << ", estimate " << c.estimate;
    }
}

TEST(EstimatedStretch, IsTheRoomOverTheNaturalWidthRoundedUpWithinTheRange) {
    EXPECT_EQ(talvenik::EstimatedStretch(100, 100), 100);
    EXPECT_EQ(talvenik::EstimatedStretch(90, 100), 100);
    EXPECT_EQ(talvenik::EstimatedStretch(100, 93), 93);
    EXPECT_EQ(talvenik::EstimatedStretch(100, 92.5), 93);
    EXPECT_EQ(talvenik::EstimatedStretch(200, 100), kMinimumStretch);
    EXPECT_EQ(talvenik::EstimatedStretch(0, 0), 100);
    EXPECT_EQ(talvenik::EstimatedStretch(50, -4), kMinimumStretch);
}

// ---------------------------------------------------------------------------
// Buttons

class ButtonCaption : public ::testing::Test {
protected:
    // A button whose caption is `share` times as wide as the room its style
    // leaves for it.
    template <class Button> Button* Make(const QString& text, double share) {
        auto* button = new Button(text, &m_window);
        button->setFont(talvenik::DialogFont("ＭＳ Ｐゴシック", 9));
        // The narrowest button the caption fits as it stands, found through
        // the code under test: what the indicator and bevel take is the rest.
        int tooNarrow = 1;
        int wideEnough = 1000;
        while (wideEnough - tooNarrow > 1) {
            const int width = (tooNarrow + wideEnough) / 2;
            button->resize(width, 20);
            (CaptionFitsAt(*button, 100) ? wideEnough : tooNarrow) = width;
        }
        const double needed = QFontMetricsF(button->font()).horizontalAdvance(text);
        const double frame = wideEnough - needed;
        button->resize(static_cast<int>(frame + needed / share), 20);
        return button;
    }
    QWidget m_window;
};

TEST_F(ButtonCaption, IsCondensedJustEnoughOnlyWhenItWouldBeClipped) {
    for (const double share : {0.9, 0.97, 1.05, 1.15}) {
        auto* radio = Make<QRadioButton>(QStringLiteral("ユニットLV10"), share);
        const QFont before = radio->font();
        talvenik::FitCaption(*radio);
        if (share <= 1.0) {
            EXPECT_EQ(CaptionStretch(*radio), 100) << share;
            EXPECT_EQ(radio->font(), before) << share;
            continue;
        }
        EXPECT_LT(CaptionStretch(*radio), 100);
        EXPECT_TRUE(CaptionFitsAt(*radio, CaptionStretch(*radio)));
        EXPECT_FALSE(CaptionFitsAt(*radio, CaptionStretch(*radio) + talvenik::kStretchStep));
        EXPECT_EQ(radio->font().pixelSize(), before.pixelSize()); // the height stays
        EXPECT_EQ(radio->font().family(), before.family());
    }
}

TEST_F(ButtonCaption, TooLongForEvenTheNarrowestStretchIsLeftAsItIs) {
    auto* check = Make<QCheckBox>(QStringLiteral("経過時間表示のスキップ"), 1.4);
    const QFont before = check->font();
    talvenik::FitCaption(*check);
    EXPECT_EQ(CaptionStretch(*check), 100);
    EXPECT_EQ(check->font(), before);
}

TEST_F(ButtonCaption, MnemonicMarksTakeNoRoom) {
    auto* push = Make<QPushButton>(QStringLiteral("ABCDEF"), 0.98);
    push->setText(QStringLiteral("&A&B&C&D&E&F"));
    EXPECT_TRUE(CaptionFitsAt(*push, 100));
}

// ---------------------------------------------------------------------------
// What the user sees

// Dark pixels: the text, not the background.
Ink FindInk(const QImage& image) {
    return ::FindInk(image, DarkerThan(128));
}

// Two labels as the main window has them: one a little too wide for its
// control, one that fits.
constexpr res::ControlTemplate kLabelControls[] = {
    {-1, res::ControlKind::Static, "(Name Size", 7, 39, 34, 8, res::kLeft},
    {-1, res::ControlKind::Static, "優遇される鑑定補正", 125, 26, 60, 9, res::kLeft},
};
constexpr res::DialogTemplate kLabels{
    9101, "Fixture labels", 200, 60, "ＭＳ Ｐゴシック", 9, false, kLabelControls,
};

// The static of the labels' dialog that shows `text`.
StaticText* StaticOf(const TemplateDialog& dialog, std::string_view text) {
    for (std::size_t i = 0; i < std::size(kLabelControls); ++i) {
        if (kLabelControls[i].text == text)
            return dialog.findChild<StaticText*>(QStringLiteral("control%1").arg(i));
    }
    return nullptr;
}

// The same text in a static of the same style and height, wide enough for it.
QImage PaintedWide(const StaticText& original, int extra) {
    StaticText wide(original.style());
    wide.setFont(original.font());
    wide.setText(original.text());
    wide.resize(original.width() + extra, original.height());
    EXPECT_EQ(wide.stretch(), 100);
    return wide.grab().toImage();
}

TEST(TemplateTextPixels, ACondensedLabelShowsItsLastLetterInsideTheControl) {
    TemplateDialog dialog(kLabels);
    StaticText* label = StaticOf(dialog, "(Name Size");
    ASSERT_NE(label, nullptr);
    ASSERT_LT(label->stretch(), 100) << "the label overruns its control; " << kDialogFontBuild;
    const QImage shown = label->grab().toImage();
    const Ink ink = FindInk(shown);
    // The 'e' of "Size" stands at the right edge, not on a clipped second line.
    EXPECT_GE(ink.right, shown.width() - 4);
    EXPECT_LT(ink.right, shown.width());

    const Ink natural = FindInk(PaintedWide(*label, 40));
    EXPECT_GT(natural.right, shown.width()); // it would not have fitted as it stands
    EXPECT_EQ(ink.left, natural.left);
    // Condensed across only: the letters keep their height (give or take the
    // shading of an edge).
    EXPECT_NEAR(ink.top, natural.top, 1);
    EXPECT_NEAR(ink.bottom, natural.bottom, 1);
    EXPECT_LT(ink.right - ink.left, natural.right - natural.left);
}

TEST(TemplateTextPixels, ALabelThatFitsIsNotCondensedAtAll) {
    TemplateDialog dialog(kLabels);
    StaticText* label = StaticOf(dialog, "優遇される鑑定補正");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->stretch(), 100) << kDialogFontBuild;
    const QImage shown = label->grab().toImage();
    const QImage wide = PaintedWide(*label, 40);
    EXPECT_EQ(shown, wide.copy(shown.rect()));
    EXPECT_GT(FindInk(shown).right, shown.width() - 10) // it does fill the control
        << kDialogFontBuild;
}

} // namespace
