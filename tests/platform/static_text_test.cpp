// SPDX-License-Identifier: MIT
#include "platform/caption_fit.h"
#include "platform/dialog_units.h"
#include "platform/static_text.h"
#include "platform/template_dialog.h"
#include "resources/dialog_template.h"
#include "tests/support/dialog_font_build.h"
#include "tests/support/ink.h"
#include "tests/support/paint_count.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <qdrawutil.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using talvenik::StaticText;
namespace res = talvenik::res;

// Where the text's ink is: pixels clearly darker than the background, which
// the area's bottom right corner shows.
Ink FindInk(const QImage& image, QRect area) {
    // The background is read from the pixel at the area's bottom right corner, which QRect counts
    // as inside the area. That corner must be free of ink and frame, so tests that look for text
    // in a sunken control shrink the area by the edge first.
    return ::FindInk(image, area, StandsOutFrom(image.pixel(area.bottomRight())));
}

class StaticTextTest : public ::testing::Test {
protected:
    // Builds a new label for each picture, so nothing kept from an earlier text, font or size can
    // colour the result. The label is never shown: grab() paints it straight into a pixmap.
    QImage Paint(res::Style style, const QString& text, QSize size) {
        StaticText label(style);
        label.setFont(talvenik::DialogFont("ＭＳ Ｐゴシック", 9));
        label.setText(text);
        label.resize(size);
        return label.grab().toImage();
    }
    // The height of one line for the same font as Paint() uses. The two must name the same face
    // and size, or the row limits in the tests below would not match the pictures.
    int LineHeight() const {
        return talvenik::DialogLineHeight(talvenik::DialogFont("ＭＳ Ｐゴシック", 9));
    }
};

TEST_F(StaticTextTest, LineFeedsBreakLines) {
    // "AB" has no descenders, so its lowest ink row lies within the first line. With a line feed
    // the B lands in the second line, between one and two line heights. The carriage return must
    // neither leave a mark nor break the line a second time, hence the equal pictures.
    const QImage one = Paint(res::kLeft, QStringLiteral("AB"), {120, 60});
    const QImage two = Paint(res::kLeft, QStringLiteral("A\nB"), {120, 60});
    const QImage crlf = Paint(res::kLeft, QStringLiteral("A\r\nB"), {120, 60});
    EXPECT_LT(FindInk(one, one.rect()).bottom, LineHeight());
    EXPECT_GE(FindInk(two, two.rect()).bottom, LineHeight());
    EXPECT_LT(FindInk(two, two.rect()).bottom, 2 * LineHeight());
    EXPECT_EQ(two, crlf);
}

TEST_F(StaticTextTest, LinesAreOneEmApart) {
    for (const int points : {9, 12}) {
        const QFont font = talvenik::DialogFont("ＭＳ Ｐゴシック", points);
        // The same "A" is painted after no, one and three line feeds. Comparing the tops of the
        // ink cancels the blank rows above the glyph, which leaves the distance between lines.
        const auto paint = [&font](const QString& text) {
            StaticText label(res::kLeft);
            label.setFont(font);
            label.setText(text);
            label.resize(120, 80);
            return label.grab().toImage();
        };
        const QImage first = paint(QStringLiteral("A"));
        const QImage second = paint(QStringLiteral("\nA"));
        const QImage fourth = paint(QStringLiteral("\n\n\nA"));
        // Points to pixels at 96 dpi: 9 pt gives 9 * 96 / 72 = 12 and 12 pt gives 16. Four lines
        // of 16 take 64 rows, so the 80 rows of the control hold the fourth line too.
        const int em = talvenik::MulDiv(points, 96, 72);
        // The test can tell lines set one em apart from lines set one font height apart just where
        // the two differ, so a font no taller than its em ends it here.
        ASSERT_LT(em, QFontMetrics(font).height())
            << "the stand-in reaches beyond its em; " << kDialogFontBuild;
        EXPECT_EQ(FindInk(second, second.rect()).top - FindInk(first, first.rect()).top, em)
            << points << " pt";
        EXPECT_EQ(FindInk(fourth, fourth.rect()).top - FindInk(first, first.rect()).top, 3 * em)
            << points << " pt";
    }
}

// The stand-in reaches a pixel further below its base line than its em has
// room for. A control just high enough for its lines must show their
// descenders and the tops of their glyphs all the same: its ink is that of
// the same text in a control with room to spare, if maybe a little higher.
TEST_F(StaticTextTest, InkIsWholeInAControlJustHighEnoughForItsLines) {
    struct Case {
        const char* what;
        res::Style style;
        QString text;
        int lines;
    } cases[] = {
        {"descenders", res::kLeft, QStringLiteral("(gjpqy)"), 1},
        {"a label beside a number", res::kLeftNoWrap, QStringLiteral("Byte / Max 12 Byte)"), 1},
        {"Japanese and Latin", res::kLeft, QStringLiteral("著作権 (C) 開発者"), 1},
        {"full-width brackets", res::kLeft, QStringLiteral("経過時間（秒）"), 1},
        {"the last of three lines", res::kLeft, QStringLiteral("gjy\nヘルプ\n(gjy)"), 3},
        {"centred in a frame", res::kCenter | res::kSunken, QStringLiteral("(gy)"), 1},
        {"centred down", res::kLeft | res::kCenterV | res::kSunken, QStringLiteral("gjy（ヘ）"), 1},
    };
    for (const Case& c : cases) {
        // A sunken control loses one pixel on each side to its edge, two in height, so the text
        // area keeps exactly its lines.
        const int frame = (c.style & res::kSunken) ? 2 : 0;
        const QSize tight(200, c.lines * LineHeight() + frame);
        const QImage shown = Paint(c.style, c.text, tight);
        // Two more rows give the font's descent its room. This picture is the reference for what
        // the whole glyphs look like.
        const QImage roomy = Paint(c.style, c.text, tight + QSize(0, 2));
        // Inside the frame, if any.
        const int edge = frame / 2;
        // Leaving out the frame keeps its dark and light lines from counting as ink, and moves the
        // corner that FindInk() samples onto plain background.
        const Ink ink = FindInk(shown, shown.rect().adjusted(edge, edge, -edge, -edge));
        const Ink whole = FindInk(roomy, roomy.rect().adjusted(edge, edge, -edge, -edge));
        // Two pictures without ink would agree in the checks below, so a text that does not show
        // must stop the test here.
        ASSERT_TRUE(ink.any()) << c.what;
        EXPECT_EQ(ink.bottom - ink.top, whole.bottom - whole.top) << c.what;
        EXPECT_EQ(ink.pixels, whole.pixels) << c.what;
        EXPECT_EQ(ink.left, whole.left) << c.what;
        // Ink edges are the first and last inked pixels, both included, so a width is right - left
        // + 1: ink from column 3 to column 7 is 5 wide.
        const QRect box(whole.left, whole.top, whole.right - whole.left + 1,
                        whole.bottom - whole.top + 1);
        // The tight picture is cut out at the same columns, moved by the difference of the two
        // tops, and must match pixel for pixel. A shift up or down is allowed this way, a clipped
        // row is not.
        EXPECT_EQ(shown.copy(box.translated(0, ink.top - whole.top)), roomy.copy(box)) << c.what;
    }
}

TEST_F(StaticTextTest, TextKeepsTheFontsBaseLineWhereItHasRoom) {
    // "H" ends on its base line: at the font's ascent below the top of the
    // control, or a pixel higher where the control would cut the descent.
    const QFontMetrics metrics(talvenik::DialogFont("ＭＳ Ｐゴシック", 9));
    // What the font's height has beyond one line. A control of LineHeight() + excess rows is
    // exactly as high as the font, so the base line stays at the ascent. At LineHeight() the text
    // must move up by the whole excess to keep its descent.
    const int excess = metrics.height() - LineHeight();
    struct Case {
        int height;
        int baseLine;
    } cases[] = {
        {40, metrics.ascent()},
        {LineHeight() + excess, metrics.ascent()},
        {LineHeight(), metrics.ascent() - excess},
    };
    for (const Case& c : cases) {
        const QImage shown = Paint(res::kLeft, QStringLiteral("H"), {40, c.height});
        // The ink's bottom is the last inked row, the base line the edge below it. With an ascent
        // of 11, the H would end in row 10, and 10 + 1 gives the 11 compared here.
        EXPECT_EQ(FindInk(shown, shown.rect()).bottom + 1, c.baseLine) << c.height;
    }
}

TEST_F(StaticTextTest, WrapsAtWordsUnlessTheStyleSaysNot) {
    const QString words = QStringLiteral("WWW WWW WWW WWW");
    // Four words do not fit in 60 pixels. With kLeft the rest goes to further lines, so ink
    // reaches below the first one. With kLeftNoWrap the text stays on its line and runs out of the
    // control at the right.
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
    // The blank columns between the pen position and the ink of an "I". An "I" placed at a tab
    // stop shows the same gap, so its ink starts at stop + offset.
    const int offset = FindInk(plain, plain.rect()).left;
    EXPECT_EQ(FindInk(oneTab, oneTab.rect()).left, stop + offset);
    // The first "I" is narrower than one stop, so the first tab leads to stop one and the second
    // to stop two. Right edges are compared because the leftmost ink now belongs to the first "I".
    EXPECT_EQ(FindInk(twoTabs, twoTabs.rect()).right, FindInk(oneTab, oneTab.rect()).right + stop);
}

TEST_F(StaticTextTest, CentresAcrossAndDown) {
    const QSize size(100, 40);
    const Ink left = FindInk(Paint(res::kLeft, QStringLiteral("0"), size), QRect({}, size));
    const Ink centred = FindInk(Paint(res::kCenter, QStringLiteral("0"), size), QRect({}, size));
    const Ink both =
        FindInk(Paint(res::kCenter | res::kCenterV, QStringLiteral("0"), size), QRect({}, size));
    EXPECT_LT(left.left, 5);
    // The middle of the ink should fall near column 50 of 100. The tolerance allows for a glyph
    // whose ink is not centred in its advance.
    EXPECT_NEAR((centred.left + centred.right) / 2.0, size.width() / 2.0, 2.0);
    // kCenter works across only: without kCenterV the digit stays in the top line.
    EXPECT_LT(centred.bottom, LineHeight());
    // The line is what gets centred, not the ink, and a digit does not fill its line evenly above
    // and below. That is why this tolerance is wider than the one across.
    EXPECT_NEAR((both.top + both.bottom) / 2.0, size.height() / 2.0, 3.0);
}

TEST_F(StaticTextTest, PrefixesAreWorkedOutUnlessTheStyleSaysNot) {
    const QImage amp = Paint(res::kLeft, QStringLiteral("&&"), {60, 20});
    const QImage single = Paint(res::kLeft | res::kNoPrefix, QStringLiteral("&"), {60, 20});
    // Under kNoPrefix both ampersands show. This third picture is what proves that the pair really
    // shrank to one in the first picture.
    const QImage asIs = Paint(res::kLeft | res::kNoPrefix, QStringLiteral("&&"), {60, 20});
    EXPECT_EQ(amp, single);
    EXPECT_NE(amp, asIs);
    // "&A" underlines the A: ink below the plain A's base line.
    const QImage plain = Paint(res::kLeft, QStringLiteral("A"), {60, 20});
    const QImage underlined = Paint(res::kLeft, QStringLiteral("&A"), {60, 20});
    EXPECT_GT(FindInk(underlined, underlined.rect()).bottom, FindInk(plain, plain.rect()).bottom);
}

// A text shown before is drawn as it was, and as a new one after the font changed.
TEST_F(StaticTextTest, TextsShownAgainFollowTheFontAndSize) {
    // One label goes through the whole test, so that whatever it keeps from an earlier text, font
    // or width could show up in a later picture.
    StaticText label(res::kCenter);
    label.setFont(talvenik::DialogFont("ＭＳ Ｐゴシック", 9));
    label.resize(120, 2 * LineHeight());
    // The empty text is among them on purpose: it must clear what the text before it drew.
    const std::vector<QString> texts = {QStringLiteral("12"), QStringLiteral("-"),
                                        QStringLiteral("VIRIDIA"), QString()};
    std::vector<QImage> first;
    for (const QString& text : texts) {
        label.setText(text);
        first.push_back(label.grab().toImage());
    }
    // The second round sets the same texts in the same order and must give the pictures of the
    // first round, the one drawn when each text was new.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        label.setText(texts[i]);
        EXPECT_EQ(label.grab().toImage(), first[i]) << i;
    }

    label.setText(texts[0]);
    QFont larger = label.font();
    larger.setPixelSize(2 * LineHeight());
    label.setFont(larger);
    const QImage large = label.grab().toImage();
    EXPECT_NE(large, first[0]);
    // This text was last painted in the small font. Setting it again must not bring back that
    // picture, although text and size are the same as then.
    label.setText(texts[2]);
    EXPECT_NE(label.grab().toImage(), first[2]);
    label.setText(texts[0]);
    EXPECT_EQ(label.grab().toImage(), large);

    // Another width centres the same text elsewhere.
    label.setFont(talvenik::DialogFont("ＭＳ Ｐゴシック", 9));
    label.setText(texts[2]);
    // The width changes while another text is set, so the text checked next was last laid out for
    // 120 pixels. In 160 its centre moves from 60 to 80, and its ink must start further right.
    label.resize(160, 2 * LineHeight());
    label.setText(texts[0]);
    EXPECT_GT(FindInk(label.grab().toImage(), label.rect()).left,
              FindInk(first[0], first[0].rect()).left);
}

TEST_F(StaticTextTest, SunkenDrawsAnEdge) {
    const QImage flat = Paint(res::kCenter, QString(), {40, 20});
    const QImage sunken = Paint(res::kCenter | res::kSunken, QString(), {40, 20});
    EXPECT_FALSE(FindInk(flat, flat.rect()).any());
    EXPECT_NE(sunken.pixel(0, 10), sunken.pixel(20, 10)); // left edge
    EXPECT_NE(sunken.pixel(20, 0), sunken.pixel(20, 10)); // top edge

    // Pixel for pixel the edge of a sunken one-pixel shade panel.
    for (const QSize size : {QSize(40, 20), QSize(1, 1), QSize(2, 7), QSize(13, 2)}) {
        StaticText label(res::kSunken);
        label.resize(size);
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(label.palette().color(QPalette::Window));
        QPainter painter(&expected);
        qDrawShadePanel(&painter, expected.rect(), label.palette(), true, 1);
        painter.end();
        // QImage's comparison also looks at the pixel format, so the grabbed picture is converted
        // first. Otherwise equal pixels could count as different.
        EXPECT_EQ(label.grab().toImage().convertToFormat(expected.format()), expected)
            << size.width() << "x" << size.height();
    }
}

// ---------------------------------------------------------------------------
// Texts too wide for their control

QFont TemplateFont() {
    return talvenik::DialogFont("ＭＳ Ｐゴシック", 9);
}

// The advance of the text's widest line in the template font.
double WidestLine(const QString& text) {
    // The widths are fractional and added up without rounding. An ampersand counts here as a
    // character even where the control takes it as a prefix, so such a text gets a little more
    // room than its share says.
    const QFontMetricsF metrics(TemplateFont());
    double widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// One text and control with the expected outcome. A case with both `condensed` and `fits` false is
// a text that even the narrowest stretch could not fit: it must stay at its full width and not be
// narrowed in vain.
struct FitCase {
    const char* what;
    res::Style style;
    QString text;
    double share; // the control's width for the text, against its widest line
    int lines;    // the control's height in lines
    bool condensed;
    bool fits;
};

TEST(StaticTextFit, CondensesJustEnoughWhereTheTextWouldNotFit) {
    const int line = talvenik::DialogLineHeight(TemplateFont());
    const std::vector<FitCase> cases = {
        {"fits as it stands", res::kLeft, QStringLiteral("Name"), 1.05, 1, false, true},
        {"a line too wide to stay on its line", res::kLeftNoWrap, QStringLiteral("(Name Size"),
         0.95, 1, true, true},
        {"each line of a no-wrap text on its own", res::kLeftNoWrap,
         QStringLiteral("LV\n(Name Size"), 0.95, 2, true, true},
        {"a single line too wide", res::kCenter | res::kCenterV | res::kSunken,
         QStringLiteral("YELLOWBOZE"), 0.93, 1, true, true},
        {"wrapped at its space onto a line that is cut off", res::kLeft,
         QStringLiteral("(Name Size"), 0.95, 1, true, true},
        {"wrapped at its space with room for both lines", res::kLeft, QStringLiteral("(Name Size"),
         0.95, 2, false, true},
        {"one word too long for a wrapping line", res::kLeft, QStringLiteral("10min"), 0.9, 1, true,
         true},
        {"a word broken where the height has room", res::kCenter,
         QStringLiteral("バーニング（基礎100）"), 0.93, 3, true, true},
        {"words meant to wrap", res::kLeft, QStringLiteral("WWW WWW WWW WWW"), 0.5, 2, false, true},
        {"beyond the narrowest stretch", res::kLeftNoWrap, QStringLiteral("(Name Size"), 0.7, 1,
         false, false},
        {"a word broken beyond the narrowest stretch", res::kLeft,
         QStringLiteral("バーニング（基礎100）"), 0.6, 3, false, false},
    };
    for (const FitCase& c : cases) {
        StaticText label(c.style);
        label.setFont(TemplateFont());
        label.setText(c.text);
        const int frame = (c.style & res::kSunken) ? 2 : 0;
        label.resize(static_cast<int>(std::ceil(WidestLine(c.text) * c.share)) + frame,
                     c.lines * line + frame);
        const int stretch = label.stretch();
        // The stretch is a percentage of the font's normal width, so anything below 100 means
        // condensed.
        EXPECT_EQ(stretch < 100, c.condensed) << c.what << ": " << stretch << " %";
        EXPECT_EQ(label.textFits(), c.fits) << c.what;
        EXPECT_GE(stretch, talvenik::kMinimumStretch) << c.what;
        if (c.condensed) {
            // One step wider must fail. Together with textFits() above, this shows that the
            // stretch chosen is the widest step that fits, not just one that does.
            EXPECT_FALSE(label.textFitsAt(stretch + talvenik::kStretchStep))
                << c.what << ": condensed too far";
        } else {
            // A text left at full width must agree with the direct question at 100 %, whether it
            // fits there or not.
            EXPECT_EQ(label.textFitsAt(100), c.fits) << c.what;
        }
    }
}

// A prepared text is held laid out, and neither shown nor told; set later,
// it looks and fits as a text never prepared does, condensed or wrapped.
TEST(StaticTextPrepare, APreparedTextIsHeldAndShowsAsAnyOtherWhenSet) {
    const int line = talvenik::DialogLineHeight(TemplateFont());
    const struct {
        const char* what;
        res::Style style;
        QString text;
        double share;
        int lines;
    } cases[] = {
        {"fits as it stands", res::kLeft, QStringLiteral("Name"), 1.05, 1},
        {"condensed on its line", res::kCenter | res::kCenterV | res::kSunken,
         QStringLiteral("YELLOWBOZE"), 0.93, 1},
        {"wrapped over lines", res::kCenter, QStringLiteral("バーニング（基礎100）"), 0.93, 3},
        {"with a prefix", res::kLeft, QStringLiteral("&Name"), 1.2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The two extra pixels are the frame of the sunken case and spare room for the others.
        // Both labels below get this same size.
        const QSize size(static_cast<int>(std::ceil(WidestLine(c.text) * c.share)) + 2,
                         c.lines * line + 2);
        // The reference: a label that gets the text by setText() alone and never hears of
        // prepareText().
        StaticText fresh(c.style);
        fresh.setFont(TemplateFont());
        fresh.resize(size);
        fresh.setText(c.text);

        StaticText label(c.style);
        label.setFont(TemplateFont());
        label.resize(size);
        // Another text is on show first, so a prepared text that leaked into the control would
        // change text() or the picture.
        label.setText(QStringLiteral("-"));
        const QImage before = label.grab().toImage();
        // Asked before preparing as well, so that the answer after it can be put down to
        // prepareText().
        EXPECT_FALSE(label.holdsLayoutFor(c.text));
        label.prepareText(c.text);
        EXPECT_TRUE(label.holdsLayoutFor(c.text));
        EXPECT_EQ(label.text(), QStringLiteral("-"));
        EXPECT_EQ(label.grab().toImage(), before);

        // The prepared text now becomes the shown one. Stretch and pixels must equal those of the
        // reference, or the layout held differs from the one worked out on setting.
        label.setText(c.text);
        EXPECT_EQ(label.stretch(), fresh.stretch());
        EXPECT_EQ(label.grab().toImage(), fresh.grab().toImage());
    }
}

TEST(StaticTextFit, WorkedOutAgainForANewTextSizeOrFont) {
    const QString text = QStringLiteral("(Name Size");
    // The cast rounds down, so the control has at most 95 % of the width the text needs.
    const int width = static_cast<int>(WidestLine(text) * 0.95);
    // One line as the font sets it, descent and all.
    const int height = QFontMetrics(TemplateFont()).height();
    StaticText label(res::kLeftNoWrap);
    label.setFont(TemplateFont());
    label.setText(text);
    label.resize(width, height);
    const int condensed = label.stretch();
    // The comparisons below mean something only if the text starts out condensed.
    ASSERT_LT(condensed, 100);

    // Twenty pixels are more than the missing twentieth of this short text, so it fits at full
    // width again. Going back to the old width must give the old stretch, not leave it at 100.
    label.resize(width + 20, height);
    EXPECT_EQ(label.stretch(), 100);
    label.resize(width, height);
    EXPECT_EQ(label.stretch(), condensed);

    label.setText(QStringLiteral("Name"));
    EXPECT_EQ(label.stretch(), 100);
    label.setText(text);
    EXPECT_EQ(label.stretch(), condensed);

    QFont wider = TemplateFont();
    // This needs a font sized in pixels, as QFont::pixelSize() returns -1 for one sized in points.
    wider.setPixelSize(wider.pixelSize() + 1);
    label.setFont(wider);
    // A larger font in the same width must be narrowed further, and the narrower result must still
    // fit.
    EXPECT_LT(label.stretch(), condensed);
    EXPECT_TRUE(label.textFits());
}

TEST(StaticTextFit, CondensedLinesKeepThePlainFontsTabStops) {
    const QFont font = TemplateFont();
    const int stop = 8 * QFontMetrics(font).averageCharWidth();
    // Letters wide enough to narrow by whole pixels when condensed.
    const QString letters(12, u'W');
    StaticText plain(res::kLeftNoWrap);
    plain.setFont(font);
    plain.setText(QStringLiteral("\tW"));
    plain.resize(300, 20);
    StaticText condensed(res::kLeftNoWrap);
    condensed.setFont(font);
    condensed.setText(u'\t' + letters);
    // The room is one full tab stop plus 90 % of the letters. The letters must therefore be
    // condensed while the tab in front of them keeps its width.
    condensed.resize(stop + static_cast<int>(WidestLine(letters) * 0.9), 20);
    ASSERT_LT(condensed.stretch(), 100);
    ASSERT_TRUE(condensed.textFits());
    const QImage a = plain.grab().toImage();
    const QImage b = condensed.grab().toImage();
    // With an average character width of 6 the stop is at 48. A tab narrowed along with the
    // letters to 90 % would end near 43, well outside the one pixel allowed for the glyph's own
    // changed left edge.
    EXPECT_NEAR(FindInk(b, b.rect()).left, FindInk(a, a.rect()).left, 1);
}

// Two sunken displays and a read-only list, as the main window has them.
constexpr int kDisplay = 60;
constexpr int kOtherDisplay = 61;
constexpr int kList = 62;
constexpr res::ControlTemplate kColouredControls[] = {
    {kDisplay, res::ControlKind::Static, "-", 43, 53, 69, 11,
     res::kCenter | res::kCenterV | res::kSunken},
    {kOtherDisplay, res::ControlKind::Static, "-", 188, 24, 77, 11,
     res::kCenter | res::kCenterV | res::kSunken},
    {kList, res::ControlKind::Edit, "", 8, 165, 253, 41,
     res::kMultiLine | res::kReadOnly | res::kVScroll | res::kWantReturn | res::kTabStop},
};
constexpr res::DialogTemplate kColouredTemplate{
    9201, "Fixture colours", 274, 239, "ＭＳ Ｐゴシック", 9, false, kColouredControls,
};

// A dialog whose control `coloured` takes its colour from a member at paint time.
class ColouredDialog : public talvenik::TemplateDialog {
public:
    explicit ColouredDialog(int coloured = kDisplay)
        : TemplateDialog(kColouredTemplate), m_coloured(coloured) {}
    // Empty means that the control keeps its default colour. Tests change it directly, which tells
    // the control nothing.
    std::optional<QColor> colour;
    // Counts the questions about the coloured control. It is mutable because the hook that counts
    // is const.
    mutable int asked = 0;

protected:
    const int m_coloured;

    std::optional<QColor> controlTextColour(int id) const override {
        // Other controls get no colour and are not counted, so `asked` rises for the one control
        // under test alone.
        if (id != m_coloured)
            return std::nullopt;
        ++asked;
        return colour;
    }
};

// Pixels of about that colour; the edges of anti-aliased glyphs are blends.
int CountColour(const QImage& image, QRgb colour) {
    // QColor built from a QRgb ignores its alpha, so the search colour is opaque whatever the
    // caller passes.
    return CountPixels(image, Near(QColor(colour)));
}

TEST(StaticTextColour, TheDialogIsAskedAtEveryPaint) {
    ColouredDialog dialog;
    dialog.setItemText(kDisplay, QStringLiteral("WHITILL"));
    QWidget* name = dialog.item(kDisplay);

    dialog.colour = QColor(255, 0, 0);
    // Read just before the grab, so that questions asked while the dialog was set up do not count
    // for this paint.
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
    dialog.setItemText(kOtherDisplay, QStringLiteral("WHITILL"));
    // The hook would give red for kDisplay at this moment. A red pixel here would mean that the
    // colour reached a control with another id.
    EXPECT_EQ(CountColour(dialog.item(kOtherDisplay)->grab().toImage(), qRgb(255, 0, 0)), 0);
}

TEST(StaticTextColour, RefreshRepaintsOnlyWhenTheColourChanged) {
    ColouredDialog dialog;
    dialog.colour = QColor(255, 0, 0);
    dialog.setItemText(kDisplay, QStringLiteral("WHITILL"));
    dialog.show();
    // A hidden widget gets no paint events from an update request, so the window must be up before
    // paints can be counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* name = dialog.itemAs<StaticText>(kDisplay);
    PaintCount count(name);
    // Delivers the paints still due from showing the window. One arriving later would look like a
    // repaint asked for by refreshColour().
    QCoreApplication::processEvents();

    const int painted = count.paints;
    name->refreshColour();
    QCoreApplication::processEvents();
    EXPECT_EQ(count.paints, painted);

    dialog.colour = QColor(0, 0, 255);
    name->refreshColour();
    // A repaint comes through the event loop some time after the request, so the test waits for it
    // instead of looking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return count.paints > painted; }, 2000));
    const QImage blue = name->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(CountColour(blue, qRgb(0, 0, 255)), 10);

    // Back to the default colour is a change too.
    const int blued = count.paints;
    dialog.colour.reset();
    name->refreshColour();
    EXPECT_TRUE(QTest::qWaitFor([&] { return count.paints > blued; }, 2000));
}

// A text shown again is copied as it was painted, and drawn anew where
// anything it was painted with changed.
TEST(StaticTextPicture, ATextShownAgainIsCopiedAsItWasPainted) {
    ColouredDialog dialog;
    dialog.colour = QColor(255, 0, 0);
    auto* name = dialog.itemAs<StaticText>(kDisplay);
    dialog.setItemText(kDisplay, QStringLiteral("WHITILL"));
    EXPECT_FALSE(name->paintsFromPicture()) << "nothing painted yet";
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();

    dialog.setItemText(kDisplay, QStringLiteral("SKYLY"));
    EXPECT_FALSE(name->paintsFromPicture()) << "a new text";
    // This paint is what leaves a picture of the text behind, and its image is the reference for
    // the copy compared further down.
    const QImage drawn = name->grab().toImage();
    QCoreApplication::processEvents();
    EXPECT_TRUE(name->paintsFromPicture());
    // Shows and paints another text in between, so the picture of the second text has to outlast a
    // change of text and not merely a repeated paint.
    dialog.setItemText(kDisplay, QStringLiteral("WHITILL"));
    QCoreApplication::processEvents();
    dialog.setItemText(kDisplay, QStringLiteral("SKYLY"));
    ASSERT_TRUE(name->paintsFromPicture());
    EXPECT_EQ(name->grab().toImage(), drawn);

    // Another colour is drawn, and shows.
    dialog.colour = QColor(0, 0, 255);
    // No refreshColour() is needed: the new colour alone makes the held picture unfit, even though
    // text and size still match.
    EXPECT_FALSE(name->paintsFromPicture());
    const QImage blue = name->grab().toImage();
    EXPECT_NE(blue, drawn);
    EXPECT_GT(CountColour(blue.convertToFormat(QImage::Format_RGB32), qRgb(0, 0, 255)), 10);
    // So are another size and a disabled control.
    dialog.colour = QColor(255, 0, 0);
    // The picture painted in red is still held although the text has been painted in blue since.
    EXPECT_TRUE(name->paintsFromPicture());
    name->resize(name->width() + 4, name->height());
    EXPECT_FALSE(name->paintsFromPicture());
    // Back to the old size first, so that the disabled state is the one difference left to rule
    // the picture out.
    name->resize(name->width() - 4, name->height());
    name->setEnabled(false);
    EXPECT_FALSE(name->paintsFromPicture());
    EXPECT_NE(name->grab().toImage(), drawn);
}

// A static with a solid background covers itself: the window behind it is
// not painted with it, and a copy of its picture is all of its pixels. One
// whose background lets the window show through is painted over the window.
TEST(StaticTextPicture, OnlyASolidBackgroundCoversTheWindowBehind) {
    // Paints red all over, so red pixels inside the label's area show where the window comes
    // through.
    class RedWindow : public QWidget {
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
    } window;
    window.resize(120, 40);
    auto* text = new StaticText(talvenik::res::Style{}, &window);
    text->setGeometry(10, 10, 100, 20);
    text->setText(QStringLiteral("GREENILL"));
    const auto reddish = [&] {
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = text->y(); y <= text->geometry().bottom(); ++y)
            for (int x = text->x(); x <= text->geometry().right(); ++x)
                count += qRed(image.pixel(x, y)) > qGreen(image.pixel(x, y)) + 32;
        return count;
    };
    // With this attribute Qt does not paint the parent beneath the widget, so the label has to
    // fill its whole area itself.
    EXPECT_TRUE(text->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(reddish(), 0);

    QPalette clear = text->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    text->setPalette(clear);
    // The attribute must follow the palette. If it stayed set, the label would be drawn over an
    // area that nobody had painted.
    EXPECT_FALSE(text->testAttribute(Qt::WA_OpaquePaintEvent));
    // The label covers 100 x 20 = 2000 pixels. More than 1000 must be red; the letters account for
    // the rest.
    EXPECT_GT(reddish(), text->width() * text->height() / 2);
}

TEST(StaticTextColour, DisabledTextIsAlwaysGrey) {
    ColouredDialog dialog;
    dialog.setItemText(kDisplay, QStringLiteral("WHITILL"));
    dialog.colour = QColor(255, 0, 0);
    dialog.enableItem(kDisplay, false);
    auto* name = dialog.itemAs<StaticText>(kDisplay);
    // The dialog's red is set at this point, yet the palette's colour for disabled text must win,
    // both in the answer and in the pixels checked below.
    EXPECT_EQ(name->currentTextColour(),
              name->palette().color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_EQ(CountColour(name->grab().toImage(), qRgb(255, 0, 0)), 0);
}

TEST(StaticTextColour, MultiLineEditsAskToo) {
    ColouredDialog dialog(kList);
    dialog.setItemText(kList, QStringLiteral("WWWW WWWW\r\nWWWW"));
    QWidget* rare = dialog.item(kList);
    // Set after the text, so the edit must ask for its colour when it paints and not when it gets
    // its text.
    dialog.colour = QColor(255, 0, 0);
    EXPECT_GT(CountColour(rare->grab().toImage(), qRgb(255, 0, 0)), 10);
    dialog.colour = QColor(0, 0, 255);
    const QImage blue = rare->grab().toImage();
    EXPECT_GT(CountColour(blue, qRgb(0, 0, 255)), 10);
    // Text painted red a moment ago must have turned blue in whole, on both lines, without any
    // request to repaint.
    EXPECT_EQ(CountColour(blue, qRgb(255, 0, 0)), 0);
}

} // namespace
