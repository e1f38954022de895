// SPDX-License-Identifier: MIT
#include "platform/byte_limited_line_edit.h"
#include "platform/text_cp932.h"
#include "tests/support/ink.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using talvenik::ByteLimitedLineEdit;

class ByteLimitedLineEditTest : public ::testing::Test {
protected:
    ByteLimitedLineEditTest() : changes(&edit, &ByteLimitedLineEdit::contentsChanged) {
        edit.setByteLimit(12);
    }

    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        edit.paste();
    }
    void Commit(const QString& text, const QString& preedit = {}) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(text);
        QApplication::sendEvent(&edit, &event);
    }
    // A key that types `text`, as a keyboard layout sends it.
    void TypeText(const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&edit, &press);
    }
    // One key per character (QTest::keyClicks knows ASCII only).
    void TypeEach(const QString& text) {
        for (QChar c : text)
            TypeText(QString(c));
    }
    qsizetype Bytes() const { return talvenik::Cp932ByteCount(edit.text()); }

    ByteLimitedLineEdit edit;
    QSignalSpy changes;
};

TEST_F(ByteLimitedLineEditTest, TypingStopsAtTheLimit) {
    QTest::keyClicks(&edit, QStringLiteral("abcdefghijklm"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(changes.count(), 12); // the thirteenth key changed nothing
}

TEST_F(ByteLimitedLineEditTest, DoubleByteCharactersCountTwoAndAreNeverSplit) {
    TypeEach(QStringLiteral("アイウエオカキ"));
    EXPECT_EQ(edit.text(), QStringLiteral("アイウエオカ"));
    EXPECT_EQ(Bytes(), 12);
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("abcdefghijk"));
    TypeText(QStringLiteral("ア")); // needs 2, 1 is left
    EXPECT_EQ(edit.text(), QStringLiteral("abcdefghijk"));
    TypeText(QStringLiteral("ｱ")); // half-width katakana is one byte
    EXPECT_EQ(edit.text(), QStringLiteral("abcdefghijkｱ"));
}

TEST_F(ByteLimitedLineEditTest, PasteKeepsWhatFitsAtACharacterBoundary) {
    edit.replaceText(QStringLiteral("abc"));
    Paste(QStringLiteral("アイウエオカキク"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcアイウエ")); // 3 + 8; a fifth would make 13
    EXPECT_EQ(edit.cursorPosition(), 7);

    // Into the middle, replacing a selection.
    edit.replaceText(QStringLiteral("abcdefghijkl"));
    edit.setSelection(2, 3); // "cde"
    Paste(QStringLiteral("XYZW"));
    EXPECT_EQ(edit.text(), QStringLiteral("abXYZfghijkl"));
}

// Found by fuzzing: an insertion that repeats the text beside it was taken
// to start later than it did, so what fit landed in the wrong place
// ("abacdefghijk" for "ab" pasted before "abcdefghijk").
TEST_F(ByteLimitedLineEditTest, WhatFitsStaysWhereItWasInsertedWhenItRepeatsItsNeighbours) {
    edit.replaceText(QStringLiteral("abcdefghijk"));
    edit.setCursorPosition(0);
    Paste(QStringLiteral("ab"));
    EXPECT_EQ(edit.text(), QStringLiteral("aabcdefghijk"));
    EXPECT_EQ(edit.cursorPosition(), 1);

    edit.replaceText(QStringLiteral("abcdefghij"));
    edit.setCursorPosition(1);
    Paste(QStringLiteral("bcd"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcbcdefghij"));
    EXPECT_EQ(edit.cursorPosition(), 3);

    edit.replaceText(QStringLiteral("アイウエオ"));
    edit.setCursorPosition(0);
    Commit(QStringLiteral("アイ"));
    EXPECT_EQ(edit.text(), QStringLiteral("アアイウエオ"));
}

TEST_F(ByteLimitedLineEditTest, CharactersWithoutACp932FormAreRefusedWhole) {
    edit.replaceText(QStringLiteral("ab"));
    const int before = changes.count();
    TypeText(QStringLiteral("😀"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    Paste(QStringLiteral("cd😀ef"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    edit.selectAll();
    Paste(QStringLiteral("한국"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab")); // the selection is not lost either
    Commit(QStringLiteral("😀"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    EXPECT_EQ(changes.count(), before);
}

TEST_F(ByteLimitedLineEditTest, AnEmojiKeyReachesAPlainLineEdit) {
    // The refusal above is this edit's doing: a plain QLineEdit takes the same key.
    QLineEdit plain;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("😀"));
    QApplication::sendEvent(&plain, &press);
    EXPECT_EQ(plain.text(), QStringLiteral("😀"));
}

TEST_F(ByteLimitedLineEditTest, InputMethodTextIsLimitedToo) {
    Commit(QString(), QStringLiteral("あいうえおかき")); // still composing: not text yet
    EXPECT_EQ(edit.text(), QString());
    Commit(QStringLiteral("あいうえおかき"));
    EXPECT_EQ(edit.text(), QStringLiteral("あいうえおか"));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ByteLimitedLineEditTest, TheProgramsOwnTextIsNotLimitedAndAlwaysNotifies) {
    edit.replaceText(QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdefghijklmnop"));
    edit.replaceText(QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(changes.count(), 2);
    // A full field takes no more, but deleting always works.
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral("q"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdefghijklmnop"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("abcdefghijklmno"));
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(ByteLimitedLineEditTest, WithoutALimitOnlyTheCodePageCounts) {
    edit.setByteLimit(0);
    const QString longName(100, u'ア');
    Paste(longName);
    EXPECT_EQ(edit.text(), longName);
    TypeText(QStringLiteral("😀"));
    EXPECT_EQ(edit.text(), longName);
}

} // namespace

namespace {

// The first column, from the left, holding a dark pixel of black text; the
// border's own columns are left out.
int FirstTextColumn(const QImage& image) {
    return FindInk(image, Inside(image.rect(), 1), DarkerThan(96)).left;
}

} // namespace

// A bordered field is a one-pixel line round its text, and the text stands
// exactly where the style's own frame would have put it.
TEST(ByteLimitedLineEditBorder, ALineRoundTheTextWhereTheFrameWouldHaveIt) {
    talvenik::ByteLimitedLineEdit bordered;
    QLineEdit framed;
    for (QLineEdit* edit : {static_cast<QLineEdit*>(&bordered), &framed}) {
        edit->resize(120, 24);
        edit->setText(QStringLiteral("Hunter"));
        edit->setCursorPosition(0);
        // Black text, so its pixels stand out from the frame's.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, Qt::black);
        edit->setPalette(palette);
    }
    bordered.setLineBorder(true);
    ASSERT_TRUE(framed.hasFrame());
    EXPECT_FALSE(bordered.hasFrame()) << "the style's frame is not drawn";

    const QImage mine = bordered.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage theirs = framed.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb line = bordered.palette().color(QPalette::Dark).rgb();
    for (const QPoint p : {QPoint(0, 12), QPoint(119, 12), QPoint(60, 0), QPoint(60, 23),
                           QPoint(0, 0), QPoint(119, 23)})
        EXPECT_EQ(mine.pixel(p), line) << p.x() << "," << p.y();
    EXPECT_NE(mine.pixel(1, 12), line) << "one pixel wide";

    const int text = FirstTextColumn(theirs);
    ASSERT_GT(text, 1);
    EXPECT_EQ(FirstTextColumn(mine), text);

    bordered.setLineBorder(false);
    EXPECT_NE(bordered.grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(0, 12), line);
}

// A bordered field covers every pixel of itself, so that a key typed into it
// repaints the field alone and not the window behind it; also under a style
// that leaves a frameless field's panel undrawn.
TEST(ByteLimitedLineEditBorder, CoversEveryPixelOfItself) {
    class NoPanel : public QProxyStyle {
    public:
        void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override {
            if (element != PE_PanelLineEdit)
                QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    };
    NoPanel noPanel;
    for (QStyle* style : {QApplication::style(), static_cast<QStyle*>(&noPanel)}) {
        QWidget window;
        window.resize(140, 40);
        QPalette behind = window.palette();
        behind.setColor(QPalette::Window, Qt::red);
        window.setPalette(behind);
        window.setAutoFillBackground(true);
        auto* field = new talvenik::ByteLimitedLineEdit(&window);
        field->setStyle(style);
        field->setGeometry(10, 8, 120, 24);
        field->setText(QStringLiteral("Hunter"));
        field->setLineBorder(true);
        EXPECT_TRUE(field->testAttribute(Qt::WA_OpaquePaintEvent));

        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int reddish = 0;
        for (int y = field->y(); y <= field->geometry().bottom(); ++y)
            for (int x = field->x(); x <= field->geometry().right(); ++x)
                reddish += qRed(image.pixel(x, y)) > qGreen(image.pixel(x, y)) + 32;
        EXPECT_EQ(reddish, 0) << style->name().toStdString();
    }
}
