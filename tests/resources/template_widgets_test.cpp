// SPDX-License-Identifier: MIT
// The program's own templates built as windows: every caption shows whole in
// its control, every control sits where its dialog units put it, the main
// window's controls take the focus in their template's order, and Enter goes
// where each dialog wants it.

#include "platform/caption_fit.h"
#include "platform/dialog_units.h"
#include "platform/static_text.h"
#include "platform/template_dialog.h"
#include "platform/text_cp932.h"
#include "resources/about_dialog_ids.h"
#include "resources/data_sheet_dialog_ids.h"
#include "resources/dialog_template.h"
#include "resources/element_list_dialog_ids.h"
#include "resources/mag_feed_dialog_ids.h"
#include "resources/main_dialog_ids.h"
#include "tests/resources/template_test_support.h"
#include "tests/support/dialog_font_build.h"
#include "tests/support/ink.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace res = talvenik::res;
using talvenik::CaptionFitsAt;
using talvenik::CaptionStretch;
using talvenik::DialogBaseUnits;
using talvenik::FromUtf8;
using talvenik::kMinimumStretch;
using talvenik::StaticText;
using talvenik::TemplateDialog;
using ::testing::ElementsAre;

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

INSTANTIATE_TEST_SUITE_P(AllTemplates, TemplateTexts, ::testing::ValuesIn(res::test::kDialogIds));

// ---------------------------------------------------------------------------
// What the user sees

// Dark pixels: the text, not the background.
Ink FindInk(const QImage& image) {
    return ::FindInk(image, DarkerThan(128));
}

// Ink inside the control's frame, if it has one.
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

// ---------------------------------------------------------------------------
// Where the controls sit

// The main window with base units 7 x 12, worked out by hand:
// x' = round(x * 7 / 4), y' = round(y * 12 / 8), each of x, y, width, height.
TEST(MainDialogGeometry, ControlsSitWhereTheDialogUnitsPutThem) {
    using namespace res::main_dialog;
    TemplateDialog dialog(kTemplateId);
    ASSERT_EQ(dialog.baseUnits(), (DialogBaseUnits{7, 12})) << kDialogFontBuild;
    EXPECT_EQ(dialog.size(), QSize(480, 359)); // 274 x 239 units
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    struct Case {
        int id;
        QRect pixels;
    } cases[] = {
        {kNameField, {75, 36, 121, 18}},       // 43,24 69x12: 75.25, 36, 120.75, 18
        {kRareItemsField, {14, 248, 443, 62}}, // 8,165 253x41: 14, 247.5, 442.75, 61.5
        {kCaseToggleButton, {44, 35, 28, 20}}, // 25,23 16x13: 43.75, 34.5, 28, 19.5
        {kOkButton, {303, 309, 88, 21}},       // 173,206 50x14: 302.75, 309, 87.5, 21
        {kLastRatioCell, {420, 180, 37, 14}},  // 240,120 21x9: 420, 180, 36.75, 13.5
        {kNameLabel, {11, 38, 32, 12}},        // 6,25 18x8: 10.5, 37.5, 31.5, 12
        {kRemarkDisplay, {82, 204, 376, 17}},  // 47,136 215x11: 82.25, 204, 376.25, 16.5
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
    for (int id : res::test::kDialogIds) {
        const res::DialogTemplate* tmpl = res::FindDialogTemplate(id);
        ASSERT_NE(tmpl, nullptr) << id;
        TemplateDialog dialog(id);
        EXPECT_EQ(dialog.size(), dialog.mapDialogRect(QRect(0, 0, tmpl->cx, tmpl->cy)).size());
        for (const auto& c : tmpl->controls) {
            if (c.id == -1 || c.kind == res::ControlKind::Icon)
                continue;
            QWidget* w = dialog.item(c.id);
            ASSERT_NE(w, nullptr) << id << "/" << c.id;
            EXPECT_EQ(w->geometry(), dialog.mapDialogRect(QRect(c.x, c.y, c.cx, c.cy)))
                << id << "/" << c.id;
        }
    }
}

// ---------------------------------------------------------------------------
// Focus and Enter

// Records the commands; the default handling still runs.
class RecordingDialog : public TemplateDialog {
public:
    explicit RecordingDialog(int id) : TemplateDialog(id) {}

    std::vector<int> commands;

protected:
    void handleCommand(int id) override {
        commands.push_back(id);
        TemplateDialog::handleCommand(id);
    }
};

// Hidden buttons included; statics and frames take no focus.
TEST(ProgramDialogs, TheMainWindowTabsInItsTemplatesOrder) {
    using namespace res::main_dialog;
    TemplateDialog dialog(kTemplateId);
    std::vector<int> order;
    QWidget* w = dialog.item(kNameField);
    do {
        const QVariant id = w->property("controlId");
        if (id.isValid() && (w->focusPolicy() & Qt::TabFocus))
            order.push_back(id.toInt());
        w = w->nextInFocusChain();
    } while (w != dialog.item(kNameField));
    EXPECT_THAT(order,
                ElementsAre(kNameField, kDataSheetButton, kElementListButton, kMagFeedButton,
                            kAboutButton, kHelpButton, kExitButton, kRareItemsField, kOkButton,
                            kCancelButton, kCompanionButton, kWebLinkButton, kCaseToggleButton));
}

TEST(ProgramDialogs, EnterGoesToEachDialogsDefaultButtonWhenItIsEnabled) {
    struct Case {
        int dialog;
        int focus; // control the key goes to
        std::vector<int> commands;
    } cases[] = {
        // hidden, enabled default OK
        {res::element_list_dialog::kTemplateId, -1, {res::element_list_dialog::kOkButton}},
        // default OK disabled: nothing
        {res::mag_feed_dialog::kTemplateId, res::mag_feed_dialog::kIntervalSlider, {}},
        // two defaults, the later one (close) counts
        {res::data_sheet_dialog::kTemplateId,
         res::data_sheet_dialog::kDifferencesRadio,
         {res::data_sheet_dialog::kCloseButton}},
        // visible default OK
        {res::about_dialog::kTemplateId,
         res::about_dialog::kReleaseNotesField,
         {res::about_dialog::kOkButton}},
    };
    for (const Case& c : cases) {
        RecordingDialog dialog(c.dialog);
        dialog.show();
        QWidget* target = c.focus == -1 ? static_cast<QWidget*>(&dialog) : dialog.item(c.focus);
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(dialog.commands, c.commands) << c.dialog;
    }
}

} // namespace
