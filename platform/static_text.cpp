// SPDX-License-Identifier: MIT
#include "static_text.h"

#include "prefix_text.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <qdrawutil.h>

namespace talvenik {
namespace {

bool Has(res::Style style, res::Style flag) {
    return (style & flag) != 0;
}

// Line breaks become the layout's own separator; on a single line they are
// dropped. `index` (a position in text, or -1) is moved along with them.
QString NormaliseBreaks(const QString& text, bool singleLine, qsizetype& index) {
    QString result;
    result.reserve(text.size());
    qsizetype moved = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == index)
            moved = result.size();
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            if (!singleLine)
                result.append(QChar::LineSeparator);
            continue;
        }
        result.append(c);
    }
    index = moved;
    return result;
}

} // namespace

StaticText::StaticText(res::Style style, QWidget* parent) : QWidget(parent), m_style(style) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::NoFocus);
    // A plain static lets the mouse through to the window behind it; only a
    // notifying one takes clicks for itself.
    setAttribute(Qt::WA_TransparentForMouseEvents, !Has(style, res::kNotify));
}

void StaticText::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void StaticText::setColourSource(ColourSource source) {
    m_colourSource = std::move(source);
    update();
}

QColor StaticText::currentTextColour() const {
    const std::optional<QColor> asked = m_colourSource ? m_colourSource() : std::nullopt;
    if (!isEnabled())
        return palette().color(QPalette::Disabled, QPalette::WindowText);
    return asked.value_or(palette().color(QPalette::WindowText));
}

QRect StaticText::textRect() const {
    return Has(m_style, res::kSunken) ? rect().adjusted(1, 1, -1, -1) : rect();
}

QSize StaticText::sizeHint() const {
    const QFontMetrics metrics(font());
    const QRect bounds = metrics.boundingRect(QRect(), Qt::TextExpandTabs, m_text);
    const int frame = Has(m_style, res::kSunken) ? 2 : 0;
    return {bounds.width() + frame, bounds.height() + frame};
}

void StaticText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (Has(m_style, res::kSunken))
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
    const QColor colour = currentTextColour();
    if (m_text.isEmpty())
        return;

    const QRect area = textRect();
    const QFontMetrics metrics(font());
    const bool singleLine = Has(m_style, res::kCenterV);
    const bool wrap = !singleLine && !Has(m_style, res::kLeftNoWrap);

    const PrefixedText shown =
        Has(m_style, res::kNoPrefix) ? PrefixedText{m_text, -1} : ProcessPrefixes(m_text);
    qsizetype underline = shown.underline;
    const QString laidOut = NormaliseBreaks(shown.text, singleLine, underline);

    QTextOption option;
    option.setAlignment(Has(m_style, res::kCenter) ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setTabStopDistance(8.0 * metrics.averageCharWidth());

    QTextLayout layout(laidOut, font());
    layout.setTextOption(option);
    if (underline >= 0 && underline < laidOut.size()) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(underline);
        range.length = 1;
        range.format.setFontUnderline(true);
        layout.setFormats({range});
    }
    const int lineHeight = metrics.height();
    int y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y));
        y += lineHeight;
    }
    layout.endLayout();

    int top = area.top();
    if (singleLine)
        top += (area.height() - lineHeight) / 2;
    painter.setClipRect(area);
    painter.setPen(colour);
    layout.draw(&painter, QPointF(area.left(), top));
}

void StaticText::mousePressEvent(QMouseEvent* event) {
    // A notifying static keeps every press for itself.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void StaticText::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is no new click.
    event->accept();
}

} // namespace talvenik
