// SPDX-License-Identifier: MIT
#include "multi_line_edit.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace talvenik {
namespace {

bool Has(res::Style style, res::Style flag) {
    return (style & flag) != 0;
}

} // namespace

MultiLineEdit::MultiLineEdit(res::Style style, QWidget* parent)
    : QPlainTextEdit(parent), m_style(style) {
    setReadOnly(Has(style, res::kReadOnly));
    if (isReadOnly())
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(Has(style, res::kHScroll) ? NoWrap : WidgetWidth);
    setHorizontalScrollBarPolicy(Has(style, res::kHScroll) ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Has(style, res::kVScroll) ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
    if (!Has(style, res::kBorder))
        setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_replacing)
            emit contentsChanged();
    });
}

void MultiLineEdit::replaceText(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    m_replacing = true;
    setPlainText(lines);
    m_replacing = false;
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    emit contentsChanged();
}

QString MultiLineEdit::text() const {
    return toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void MultiLineEdit::setColourSource(ColourSource source) {
    m_colourSource = std::move(source);
    viewport()->update();
}

QColor MultiLineEdit::currentTextColour() const {
    const std::optional<QColor> asked = m_colourSource ? m_colourSource() : std::nullopt;
    const QPalette base = parentWidget() ? parentWidget()->palette() : palette();
    if (!isEnabled())
        return base.color(QPalette::Disabled, QPalette::Text);
    return asked.value_or(base.color(QPalette::Active, QPalette::Text));
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!Has(m_style, res::kWantReturn)) {
            event->ignore(); // the dialog's default button
            return;
        }
        if (isReadOnly()) {
            event->accept(); // kept, and nothing to do with it
            return;
        }
        break;
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineEdit::paintEvent(QPaintEvent* event) {
    const QColor colour = currentTextColour();
    if (palette().color(QPalette::Active, QPalette::Text) != colour ||
        palette().color(QPalette::Inactive, QPalette::Text) != colour) {
        QPalette pal = palette();
        pal.setColor(QPalette::Active, QPalette::Text, colour);
        pal.setColor(QPalette::Inactive, QPalette::Text, colour);
        pal.setColor(QPalette::Disabled, QPalette::Text, colour);
        setPalette(pal);
    }
    QPlainTextEdit::paintEvent(event);
}

} // namespace talvenik
