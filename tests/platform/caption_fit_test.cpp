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
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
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
// Every text of every template

// The control built for entry `index` of the dialog's template.
QWidget* ControlAt(const TemplateDialog& dialog, const res::ControlTemplate& c, std::size_t index) {
    const QString name =
        c.id != -1 ? QStringLiteral("item%1").arg(c.id) : QStringLiteral("control%1").arg(index);
    return dialog.findChild<QWidget*>(name);
}

class TemplateTexts : public ::testing::TestWithParam<int> {};

TEST_P(TemplateTexts, ShowWholeInTheirControls) {
    const res::DialogTemplate* tmpl = res::FindDialogTemplate(GetParam());
    ASSERT_NE(tmpl, nullptr);
    TemplateDialog dialog(GetParam());
    for (std::size_t i = 0; i < tmpl->controls.size(); ++i) {
        const res::ControlTemplate& c = tmpl->controls[i];
        QWidget* widget = ControlAt(dialog, c, i);
        ASSERT_NE(widget, nullptr) << "control " << i;
        const QString text = FromUtf8(c.text);
        const std::string what = "control " + std::to_string(i) + " \"" + std::string(c.text) + '"';
        switch (c.kind) {
        case res::ControlKind::Static: {
            auto* label = qobject_cast<StaticText*>(widget);
            ASSERT_NE(label, nullptr) << what;
            EXPECT_EQ(label->text(), text) << what;
            EXPECT_TRUE(label->textFits())
                << what << " at " << label->stretch() << " %; " << kDialogFontBuild;
            EXPECT_GE(label->stretch(), kMinimumStretch) << what;
            if (label->stretch() < 100) {
                EXPECT_FALSE(label->textFitsAt(label->stretch() + talvenik::kStretchStep))
                    << what << ": too narrow";
            }
            break;
        }
        case res::ControlKind::PushButton:
        case res::ControlKind::RadioButton:
        case res::ControlKind::CheckBox: {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            ASSERT_NE(button, nullptr) << what;
            EXPECT_EQ(button->text(), text) << what;
            const int stretch = CaptionStretch(*button);
            EXPECT_TRUE(CaptionFitsAt(*button, stretch))
                << what << " at " << stretch << " %; " << kDialogFontBuild;
            EXPECT_GE(stretch, kMinimumStretch) << what;
            if (stretch < 100) {
                EXPECT_FALSE(CaptionFitsAt(*button, stretch + talvenik::kStretchStep))
                    << what << ": too narrow";
            }
            EXPECT_EQ(button->font().pixelSize(), dialog.font().pixelSize()) << what;
            break;
        }
        case res::ControlKind::GroupBox: {
            // The style sizes the caption's place to the caption; it must stay
            // inside the frame.
            auto* box = qobject_cast<QGroupBox*>(widget);
            ASSERT_NE(box, nullptr) << what;
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                             QStyle::SC_GroupBoxLabel, box);
            EXPECT_TRUE(box->rect().contains(label)) << what;
            EXPECT_LE(QFontMetricsF(box->font()).horizontalAdvance(box->title()), label.width())
                << what;
            break;
        }
        default:
            continue; // no caption; an icon takes its picture's size
        }
        // Fitting never moves or resizes a control.
        EXPECT_EQ(widget->geometry(), dialog.mapDialogRect(QRect(c.x, c.y, c.cx, c.cy))) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(AllTemplates, TemplateTexts, ::testing::Values(100, 102, 133, 137, 139));

// ---------------------------------------------------------------------------
// What the user sees

// Dark pixels: the text, not the background.
Ink FindInk(const QImage& image) {
    return ::FindInk(image, DarkerThan(128));
}

StaticText* StaticOf(const TemplateDialog& dialog, std::string_view text) {
    const res::DialogTemplate* tmpl = res::FindDialogTemplate(dialog.templateId());
    for (std::size_t i = 0; i < tmpl->controls.size(); ++i) {
        if (tmpl->controls[i].text == text)
            return qobject_cast<StaticText*>(ControlAt(dialog, tmpl->controls[i], i));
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

// Ink inside the control's frame, if it has one, measured from the frame's
// inner corner.
Ink FindInkInside(const QImage& image, int frame) {
    return FindInk(image.copy(Inside(image.rect(), frame)));
}

// Nothing is cut at the top or the bottom of a control: its text shows the
// same ink as in the same control made a little higher. Where the text is
// centred down, it is centred.
TEST_P(TemplateTexts, InkIsWholeAndCentredWhereItShouldBe) {
    const res::DialogTemplate* tmpl = res::FindDialogTemplate(GetParam());
    ASSERT_NE(tmpl, nullptr);
    TemplateDialog dialog(GetParam());
    // What the program writes into its displays and edits, with descenders
    // and brackets that reach the furthest down.
    const QString sample = QStringLiteral("(gjy)");
    int checked = 0;
    for (std::size_t i = 0; i < tmpl->controls.size(); ++i) {
        const res::ControlTemplate& c = tmpl->controls[i];
        QWidget* widget = ControlAt(dialog, c, i);
        ASSERT_NE(widget, nullptr) << "control " << i;
        auto* label = qobject_cast<StaticText*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        auto* line = qobject_cast<QLineEdit*>(widget);
        // Hidden controls are never seen.
        if ((!label && !button && !line) || widget->isHidden())
            continue;
        if (label && (label->text().isEmpty() || label->text() == QStringLiteral("-")))
            label->setText(sample);
        if (line)
            line->setText(sample);
        const std::string what = "control " + std::to_string(i) + " \"" +
                                 (label  ? label->text()
                                  : line ? line->text()
                                         : button->text())
                                     .toStdString() +
                                 '"';
        // Frames and bevels are not the text's ink.
        const int frame = label ? ((c.style & res::kSunken) ? 1 : 0) : 2;
        const bool centred = !label || (c.style & res::kCenterV);
        const int stretch = label ? label->stretch() : 100;

        const QRect geometry = widget->geometry();
        const QImage shown = widget->grab().toImage();
        widget->resize(geometry.width(), geometry.height() + 2);
        const QImage roomy = widget->grab().toImage();
        if (label) {
            ASSERT_EQ(label->stretch(), stretch) << what << ": the test needs the same layout";
        }
        widget->setGeometry(geometry);

        const Ink ink = FindInkInside(shown, frame);
        const Ink whole = FindInkInside(roomy, frame);
        ASSERT_GE(ink.top, 0) << what << ": no text to see";
        EXPECT_EQ(ink.bottom - ink.top, whole.bottom - whole.top) << what;
        EXPECT_EQ(ink.right - ink.left, whole.right - whole.left) << what;
        if (label) {
            const QRect box(whole.left + frame, whole.top + frame, whole.right - whole.left + 1,
                            whole.bottom - whole.top + 1);
            EXPECT_EQ(shown.copy(box.translated(ink.left - whole.left, ink.top - whole.top)),
                      roomy.copy(box))
                << what;
        }
        if (centred) {
            const double middle = frame + (ink.top + ink.bottom) / 2.0;
            EXPECT_NEAR(middle, (geometry.height() - 1) / 2.0, 2.0) << what;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(TemplateTextPixels, ACondensedLabelShowsItsLastLetterInsideTheControl) {
    TemplateDialog dialog(102);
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
    TemplateDialog dialog(102);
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
