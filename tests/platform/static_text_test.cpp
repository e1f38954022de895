// SPDX-License-Identifier: MIT
#include "dialog_units.h"
#include "static_text.h"
#include "template_dialog.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using talvenik::StaticText;
namespace res = talvenik::res;

// Where the text's ink is: pixels clearly darker than the background.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
    int pixels = 0;
    bool any() const { return pixels > 0; }
};

Ink FindInk(const QImage& image, QRect area) {
    const QRgb background = image.pixel(area.right(), area.bottom());
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGray(p) + 80 > qGray(background) && qRed(p) + 80 > qRed(background) &&
                qBlue(p) + 80 > qBlue(background) && qGreen(p) + 80 > qGreen(background))
                continue;
            ++ink.pixels;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

class StaticTextTest : public ::testing::Test {
protected:
    QImage Paint(res::Style style, const QString& text, QSize size) {
        StaticText label(style);
        label.setFont(talvenik::DialogFont("ＭＳ Ｐゴシック", 9));
        label.setText(text);
        label.resize(size);
        return label.grab().toImage();
    }
    int LineHeight() const {
        return QFontMetrics(talvenik::DialogFont("ＭＳ Ｐゴシック", 9)).height();
    }
};

TEST_F(StaticTextTest, LineFeedsBreakLines) {
    const QImage one = Paint(res::kLeft, QStringLiteral("AB"), {120, 60});
    const QImage two = Paint(res::kLeft, QStringLiteral("A\nB"), {120, 60});
    const QImage crlf = Paint(res::kLeft, QStringLiteral("A\r\nB"), {120, 60});
    EXPECT_LT(FindInk(one, one.rect()).bottom, LineHeight());
    EXPECT_GE(FindInk(two, two.rect()).bottom, LineHeight());
    EXPECT_LT(FindInk(two, two.rect()).bottom, 2 * LineHeight());
    EXPECT_EQ(two, crlf);
}

TEST_F(StaticTextTest, WrapsAtWordsUnlessTheStyleSaysNot) {
    const QString words = QStringLiteral("WWW WWW WWW WWW");
    const QImage wrapped = Paint(res::kLeft, words, {60, 80});
    const QImage unwrapped = Paint(res::kLeftNoWrap, words, {60, 80});
    EXPECT_GE(FindInk(wrapped, wrapped.rect()).bottom, LineHeight());
    EXPECT_LT(FindInk(unwrapped, unwrapped.rect()).bottom, LineHeight());
}

TEST_F(StaticTextTest, TabsStopEveryEightAverageCharacterWidths) {
    const int stop =
        8 * QFontMetrics(talvenik::DialogFont("ＭＳ Ｐゴシック", 9)).averageCharWidth();
    const QImage plain = Paint(res::kLeft, QStringLiteral("I"), {200, 20});
    const QImage oneTab = Paint(res::kLeft, QStringLiteral("\tI"), {200, 20});
    const QImage twoTabs = Paint(res::kLeft, QStringLiteral("I\t\tI"), {200, 20});
    const int offset = FindInk(plain, plain.rect()).left;
    EXPECT_EQ(FindInk(oneTab, oneTab.rect()).left, stop + offset);
    EXPECT_EQ(FindInk(twoTabs, twoTabs.rect()).right, FindInk(oneTab, oneTab.rect()).right + stop);
}

TEST_F(StaticTextTest, CentresAcrossAndDown) {
    const QSize size(100, 40);
    const Ink left = FindInk(Paint(res::kLeft, QStringLiteral("0"), size), QRect({}, size));
    const Ink centred = FindInk(Paint(res::kCenter, QStringLiteral("0"), size), QRect({}, size));
    const Ink both =
        FindInk(Paint(res::kCenter | res::kCenterV, QStringLiteral("0"), size), QRect({}, size));
    EXPECT_LT(left.left, 5);
    EXPECT_NEAR((centred.left + centred.right) / 2.0, size.width() / 2.0, 2.0);
    EXPECT_LT(centred.bottom, LineHeight());
    EXPECT_NEAR((both.top + both.bottom) / 2.0, size.height() / 2.0, 3.0);
}

TEST_F(StaticTextTest, PrefixesAreWorkedOutUnlessTheStyleSaysNot) {
    const QImage amp = Paint(res::kLeft, QStringLiteral("&&"), {60, 20});
    const QImage single = Paint(res::kLeft | res::kNoPrefix, QStringLiteral("&"), {60, 20});
    const QImage asIs = Paint(res::kLeft | res::kNoPrefix, QStringLiteral("&&"), {60, 20});
    EXPECT_EQ(amp, single);
    EXPECT_NE(amp, asIs);
    // "&A" underlines the A: ink below the plain A's base line.
    const QImage plain = Paint(res::kLeft, QStringLiteral("A"), {60, 20});
    const QImage underlined = Paint(res::kLeft, QStringLiteral("&A"), {60, 20});
    EXPECT_GT(FindInk(underlined, underlined.rect()).bottom, FindInk(plain, plain.rect()).bottom);
}

TEST_F(StaticTextTest, SunkenDrawsAnEdge) {
    const QImage flat = Paint(res::kCenter, QString(), {40, 20});
    const QImage sunken = Paint(res::kCenter | res::kSunken, QString(), {40, 20});
    EXPECT_FALSE(FindInk(flat, flat.rect()).any());
    EXPECT_NE(sunken.pixel(0, 10), sunken.pixel(20, 10)); // left edge
    EXPECT_NE(sunken.pixel(20, 0), sunken.pixel(20, 10)); // top edge
}

// A dialog whose control `coloured` takes its colour from a member at paint time.
class ColouredDialog : public talvenik::TemplateDialog {
public:
    explicit ColouredDialog(int coloured = 1001) : TemplateDialog(102), m_coloured(coloured) {}
    std::optional<QColor> colour;
    mutable int asked = 0;

protected:
    const int m_coloured;

    std::optional<QColor> controlTextColour(int id) const override {
        if (id != m_coloured)
            return std::nullopt;
        ++asked;
        return colour;
    }
};

// Pixels of about that colour; the edges of anti-aliased glyphs are blends.
int CountColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += std::abs(qRed(p) - qRed(colour)) < 70 &&
                             std::abs(qGreen(p) - qGreen(colour)) < 70 &&
                             std::abs(qBlue(p) - qBlue(colour)) < 70
                         ? 1
                         : 0;
        }
    }
    return count;
}

TEST(StaticTextColour, TheDialogIsAskedAtEveryPaint) {
    ColouredDialog dialog;
    dialog.setItemText(1001, QStringLiteral("WHITILL"));
    QWidget* name = dialog.item(1001);

    dialog.colour = QColor(255, 0, 0);
    const int before = dialog.asked;
    const QImage red = name->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(dialog.asked, before);
    EXPECT_GT(CountColour(red, qRgb(255, 0, 0)), 10);
    EXPECT_EQ(CountColour(red, qRgb(0, 0, 255)), 0);

    // No repaint request: the next paint asks again and gets the new colour.
    dialog.colour = QColor(0, 0, 255);
    const QImage blue = name->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(CountColour(blue, qRgb(0, 0, 255)), 10);
    EXPECT_EQ(CountColour(blue, qRgb(255, 0, 0)), 0);

    // Nothing keeps the palette's colour; another static never sees the hook's answer.
    dialog.colour.reset();
    const QImage plain = name->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb text = name->palette().color(QPalette::WindowText).rgb();
    EXPECT_GT(CountColour(plain, text), 10);
    dialog.colour = QColor(255, 0, 0);
    dialog.setItemText(1019, QStringLiteral("WHITILL"));
    EXPECT_EQ(CountColour(dialog.item(1019)->grab().toImage(), qRgb(255, 0, 0)), 0);
}

TEST(StaticTextColour, DisabledTextIsAlwaysGrey) {
    ColouredDialog dialog;
    dialog.setItemText(1001, QStringLiteral("WHITILL"));
    dialog.colour = QColor(255, 0, 0);
    dialog.enableItem(1001, false);
    auto* name = dialog.itemAs<StaticText>(1001);
    EXPECT_EQ(name->currentTextColour(),
              name->palette().color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_EQ(CountColour(name->grab().toImage(), qRgb(255, 0, 0)), 0);
}

TEST(StaticTextColour, MultiLineEditsAskToo) {
    ColouredDialog dialog(1021);
    dialog.setItemText(1021, QStringLiteral("WWWW WWWW\r\nWWWW"));
    QWidget* rare = dialog.item(1021);
    dialog.colour = QColor(255, 0, 0);
    EXPECT_GT(CountColour(rare->grab().toImage(), qRgb(255, 0, 0)), 10);
    dialog.colour = QColor(0, 0, 255);
    const QImage blue = rare->grab().toImage();
    EXPECT_GT(CountColour(blue, qRgb(0, 0, 255)), 10);
    EXPECT_EQ(CountColour(blue, qRgb(255, 0, 0)), 0);
}

} // namespace
