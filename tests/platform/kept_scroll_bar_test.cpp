// SPDX-License-Identifier: MIT
#include "platform/multi_line_edit.h"
#include "resources/dialog_template.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComplex>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using talvenik::MultiLineEdit;
namespace res = talvenik::res;

constexpr res::Style kList = res::kReadOnly | res::kVScroll;

QString Lines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("Cane %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Counts the scroll bars the style draws; with `transient`, its bars are laid
// over the text.
class CountingStyle : public QProxyStyle {
public:
    explicit CountingStyle(bool transient = false) : m_transient(transient) {}
    int draws = 0;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control == CC_ScrollBar)
            ++const_cast<CountingStyle*>(this)->draws;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ScrollBar_Transient && m_transient)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

private:
    bool m_transient;
};

int Reddish(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qRed(image.pixel(x, y)) > qGreen(image.pixel(x, y)) + 32;
    return count;
}

} // namespace

// A list's scroll bar covers all of itself, so that a new range repaints the
// bar alone; bars that a style lays over the text leave it showing and are
// painted with what lies behind them.
TEST(KeptScrollBar, CoversItselfUnlessTheStyleLaysItOverTheText) {
    class RedWindow : public QWidget {
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
    } window;
    window.resize(200, 100);
    auto* edit = new MultiLineEdit(kList, &window);
    edit->setGeometry(10, 10, 160, 60);
    edit->replaceText(Lines(30));
    QScrollBar* bar = edit->verticalScrollBar();
    EXPECT_TRUE(bar->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect drawn(bar->mapTo(&window, QPoint(0, 0)), bar->size());
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(Reddish(image, drawn), 0);

    CountingStyle transient(true);
    bar->setStyle(&transient);
    EXPECT_FALSE(bar->testAttribute(Qt::WA_OpaquePaintEvent));
    bar->setStyle(nullptr);
    EXPECT_TRUE(bar->testAttribute(Qt::WA_OpaquePaintEvent));
}

// A bar back at a range it was painted at is copied as it was painted, and
// the style draws it anew for a range or colours it was not painted with.
TEST(KeptScrollBar, ARangeShownAgainIsCopiedAsItWasPainted) {
    QWidget window;
    window.resize(200, 160);
    auto* edit = new MultiLineEdit(kList, &window);
    edit->setGeometry(10, 10, 160, 120);
    QScrollBar* bar = edit->verticalScrollBar();
    CountingStyle counting;
    bar->setStyle(&counting);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect area(bar->mapTo(&window, QPoint(0, 0)), bar->size());
    const auto show = [&](int lines) {
        edit->replaceText(Lines(lines));
        // The paint, then the picture taken after it.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage().copy(area);
    };
    const QImage longer = show(30);
    const QImage shorter = show(8);
    ASSERT_NE(longer, shorter) << "the handle moved";
    const int draws = counting.draws;
    EXPECT_EQ(show(30), longer);
    EXPECT_EQ(show(8), shorter);
    EXPECT_EQ(counting.draws, draws) << "copied, not drawn";

    show(9);
    EXPECT_GT(counting.draws, draws) << "a range not painted before";
    const int before = counting.draws;
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Button, Qt::darkGreen);
    bar->setPalette(palette);
    EXPECT_NE(show(30), longer);
    EXPECT_GT(counting.draws, before) << "other colours";
}
