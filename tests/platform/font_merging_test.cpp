// SPDX-License-Identifier: MIT
#include "platform/dialog_units.h"
#include "platform/font_merging.h"
#include "platform/message_box.h"
#include "platform/template_dialog.h"
#include "platform/wav_file_dialog.h"
#include "resources/dialog_template.h"
#include "tests/support/dialog_font_build.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using talvenik::FaceHasGlyphsFor;
using talvenik::FontShowing;
using talvenik::TemplateDialog;
namespace res = talvenik::res;

// In CP932 (NEC's row 13), so a name may hold it, but not in the stand-in face.
const QString kSigma = QStringLiteral("∑");

QFont TemplateFont() {
    return talvenik::DialogFont("ＭＳ Ｐゴシック", 9);
}

// A name field, a display, a read-only list and a button, as the main window
// has them.
constexpr int kField = 70;
constexpr int kDisplay = 71;
constexpr int kList = 72;
constexpr int kButton = 73;
constexpr res::ControlTemplate kControls[] = {
    {kField, res::ControlKind::Edit, "", 43, 24, 69, 12, res::kBorder | res::kTabStop},
    {kDisplay, res::ControlKind::Static, "-", 43, 53, 69, 11,
     res::kCenter | res::kCenterV | res::kSunken},
    {kList, res::ControlKind::Edit, "", 8, 165, 253, 41,
     res::kMultiLine | res::kReadOnly | res::kVScroll | res::kWantReturn | res::kTabStop},
    {kButton, res::ControlKind::PushButton, "データシート", 167, 40, 49, 12, res::kTabStop},
};
constexpr res::DialogTemplate kTemplate{
    9301, "Fixture fields", 274, 239, "ＭＳ Ｐゴシック", 9, false, kControls,
};

bool Borrows(const QFont& font) {
    return !(font.styleStrategy() & QFont::NoFontMerging);
}

TEST(FontMerging, TheDialogFontKeepsToItsFaceAndTheFaceLacksTheSigma) {
    const QFont font = TemplateFont();
    EXPECT_FALSE(Borrows(font));
    ASSERT_FALSE(QFontMetrics(font).inFontUcs4(kSigma.at(0).unicode()))
        << "the cases below need a character the stand-in lacks; " << kDialogFontBuild;
}

TEST(FontMerging, BorrowsOnlyForTextsWithCharactersTheFaceLacks) {
    const struct {
        QString text;
        bool borrows;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("Name"), false},
        {QStringLiteral("武器取得比（1=低/13=高）"), false},
        {QStringLiteral("ひらがな・カタカナ\tｶﾀｶﾅ\r\n改行"),
         false}, // line ends and tabs are not drawn
        {kSigma, true},
        {QStringLiteral("Alice") + kSigma, true},
        {QStringLiteral("😀"), true}, // outside the basic plane
    };
    const QFont font = TemplateFont();
    for (const auto& c : cases) {
        EXPECT_EQ(FaceHasGlyphsFor(font, c.text), !c.borrows) << c.text.toStdString();
        const QFont shown = FontShowing(font, c.text);
        EXPECT_EQ(Borrows(shown), c.borrows) << c.text.toStdString();
        // Nothing else of the font changes.
        QFont back = shown;
        back.setStyleStrategy(font.styleStrategy());
        EXPECT_EQ(back, font) << c.text.toStdString();
        // And a borrowing font keeps to its face again for a text it has.
        EXPECT_FALSE(Borrows(FontShowing(shown, QStringLiteral("Name"))));
    }
}

// The answer is the face's that was asked, whichever face was asked the same
// text before.
TEST(FontMerging, EachFaceAnswersForItself) {
    const QFont standIn = TemplateFont();
    QFont other;
    for (const QString& family : QFontDatabase::families()) {
        QFont candidate(family, 9);
        candidate.setStyleStrategy(QFont::NoFontMerging);
        if (QFontMetrics(candidate).inFontUcs4(kSigma.at(0).unicode())) {
            other = candidate;
            break;
        }
    }
    if (!QFontMetrics(other).inFontUcs4(kSigma.at(0).unicode()))
        GTEST_SKIP() << "no installed face has the sigma";
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(FaceHasGlyphsFor(standIn, kSigma)) << round;
        EXPECT_TRUE(FaceHasGlyphsFor(other, kSigma)) << other.family().toStdString() << round;
    }
}

TEST(FontMerging, KeepsTheStretchAndOtherStrategiesOfTheFont) {
    QFont font = TemplateFont();
    font.setStretch(92);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferAntialias));
    const QFont shown = FontShowing(font, kSigma);
    EXPECT_TRUE(Borrows(shown));
    EXPECT_EQ(shown.stretch(), 92);
    EXPECT_TRUE(shown.styleStrategy() & QFont::PreferAntialias);
    EXPECT_EQ(shown.hintingPreference(), font.hintingPreference());
}

QImage Grab(QWidget& widget) {
    widget.resize(120, 24);
    return widget.grab().toImage();
}

TEST(FontMerging, ATypedNameWithACharacterTheFaceLacksIsDrawnNotBoxed) {
    TemplateDialog dialog(kTemplate);
    auto* field = dialog.itemAs<QLineEdit>(kField);
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("A"));
    EXPECT_FALSE(Borrows(field->font()));
    // A key that types it, as a keyboard layout sends it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, kSigma);
    QApplication::sendEvent(field, &key);
    ASSERT_EQ(field->text(), QStringLiteral("A") + kSigma);
    EXPECT_TRUE(Borrows(field->font()));

    // What the field shows is the borrowed glyph, not the face's box.
    QLineEdit borrowed(QStringLiteral("A") + kSigma);
    borrowed.setFont(FontShowing(TemplateFont(), kSigma));
    QLineEdit boxed(QStringLiteral("A") + kSigma);
    boxed.setFont(TemplateFont());
    QLineEdit shown(field->text());
    shown.setFont(field->font());
    EXPECT_NE(Grab(borrowed), Grab(boxed));
    EXPECT_EQ(Grab(shown), Grab(borrowed));

    // Without it, the field keeps to the face again.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("A"));
    EXPECT_FALSE(Borrows(field->font()));
}

TEST(FontMerging, TextsSetOnControlsBorrowWhereTheyNeedTo) {
    TemplateDialog dialog(kTemplate);
    for (const int id : {kDisplay, kList, kButton}) {
        QWidget* control = dialog.item(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(Borrows(control->font())) << id;
        dialog.setItemText(id, QStringLiteral("X") + kSigma);
        EXPECT_TRUE(Borrows(control->font())) << id;
        EXPECT_EQ(dialog.itemText(id), QStringLiteral("X") + kSigma) << id;
        dialog.setItemText(id, QStringLiteral("X"));
        EXPECT_FALSE(Borrows(control->font())) << id;
    }
}

TEST(FontMerging, WindowsOfOutsideTextsBorrow) {
    // The application speaks in the dialog font, as the program does.
    const QFont before = QApplication::font();
    QApplication::setFont(TemplateFont());
    EXPECT_FALSE(Borrows(talvenik::CreateMessageBox(nullptr, QStringLiteral("名前"))->font()));
    EXPECT_TRUE(Borrows(talvenik::CreateMessageBox(nullptr, kSigma)->font()));
    // File names come in any script.
    EXPECT_TRUE(Borrows(talvenik::CreateWavFileDialog(nullptr)->font()));
    QApplication::setFont(before);
}

} // namespace
