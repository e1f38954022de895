// SPDX-License-Identifier: MIT
#include "platform/dialog_units.h"
#include "platform/group_frame.h"
#include "tests/support/ink.h"

#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

using talvenik::GroupFrame;

// Renders a captioned frame to an image and probes single pixels. SetUp first gives the window a
// palette in which ground, dark lines, light lines and text differ, so a pixel's colour tells
// which part was drawn there. The tests then grab the frame and use its own caption rectangle and
// font height to choose where to look, which keeps them independent of the font's exact size.
class GroupFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.resize(300, 200);
        m_window.setFont(talvenik::DialogFont("ＭＳ Ｐゴシック", 9));
        QPalette palette = m_window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(QPalette::Light, QColor(250, 250, 250));
        palette.setColor(QPalette::WindowText, Qt::black);
        m_window.setPalette(palette);
        // The window is the parent and deletes the frame, so the raw pointer is never deleted
        // here.
        m_frame = new GroupFrame(QStringLiteral("ID固有レア"), &m_window);
        m_frame->setGeometry(10, 10, 200, 100);
    }
    QImage Grab() { return m_frame->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    bool IsDark(const QImage& image, int x, int y) {
        return image.pixelColor(x, y) == QColor(128, 128, 128);
    }
    // The limit of 100 lies below the 128 grey of the lines, so black text counts as ink and the
    // etching does not.
    bool HasInk(const QImage& image, const QRect& area) {
        return FindInk(image, area, DarkerThan(100)).any();
    }

    QWidget m_window;
    GroupFrame* m_frame = nullptr;
};

TEST_F(GroupFrameTest, DrawsAnEtchedRectangleWithTheCaptionOverItsTopLine) {
    const QImage image = Grab();
    const QRect caption = m_frame->captionRect();
    ASSERT_FALSE(caption.isEmpty());
    const int top = m_frame->fontMetrics().height() / 2;
    // Dark lines all round, light ones beside them.
    EXPECT_TRUE(IsDark(image, 0, 60));
    // The frame is 200 wide, so its last column is 199; the dark edge stands at 198 and leaves
    // that column to the light line.
    EXPECT_TRUE(IsDark(image, 198, 60));
    EXPECT_TRUE(IsDark(image, 100, 98));
    EXPECT_EQ(image.pixelColor(1, 60), QColor(250, 250, 250));
    EXPECT_EQ(image.pixelColor(100, 99), QColor(250, 250, 250));
    EXPECT_TRUE(IsDark(image, caption.right() + 10, top));
    EXPECT_TRUE(IsDark(image, 2, top));
    // The top line leaves the caption free, and the caption is drawn there.
    EXPECT_FALSE(IsDark(image, caption.left() - 1, top));
    EXPECT_TRUE(HasInk(image, caption));
    // The area spans x from 3 to 192, clear of both side edges, and starts below the caption.
    EXPECT_FALSE(HasInk(image, QRect(3, caption.bottom() + 3, 190, 50)));
}

TEST_F(GroupFrameTest, ANewCaptionIsDrawnInItsPlace) {
    m_frame->setTitle(QStringLiteral("ステータス"));
    EXPECT_EQ(m_frame->title(), QStringLiteral("ステータス"));
    const QRect caption = m_frame->captionRect();
    EXPECT_EQ(caption.width(), m_frame->fontMetrics().horizontalAdvance(m_frame->title()));
    EXPECT_TRUE(HasInk(Grab(), caption));

    m_frame->setTitle(QString());
    EXPECT_TRUE(m_frame->captionRect().isEmpty());
    const QImage bare = Grab();
    EXPECT_TRUE(IsDark(bare, 20, m_frame->fontMetrics().height() / 2)); // an unbroken line
}

TEST_F(GroupFrameTest, LetsClicksThroughAndHasNoCheckBox) {
    EXPECT_TRUE(m_frame->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(m_frame->isCheckable());
}

} // namespace
