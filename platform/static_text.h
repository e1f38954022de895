// SPDX-License-Identifier: MIT
#pragma once

// A static text control of a dialog template. It lays its text out as the
// templates expect: left-aligned and word-wrapped, left-aligned on unbroken
// lines, or centred and word-wrapped; or as one vertically centred line. CR LF,
// CR and LF break lines, TABs move to the next stop every eight average
// character widths, '&' prefixes underline (unless the template says not to).
// The text colour is asked for each time the control paints.

#include "dialog_template.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace talvenik {

class StaticText : public QWidget {
    Q_OBJECT
public:
    using ColourSource = std::function<std::optional<QColor>()>;

    explicit StaticText(res::Style style, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    res::Style style() const { return m_style; }

    // Asked at every paint; nothing keeps the palette's colour. A disabled
    // control is always drawn in the palette's disabled colour.
    void setColourSource(ColourSource source);

    // The colour the text is drawn in right now.
    QColor currentTextColour() const;

    QSize sizeHint() const override;

signals:
    // A left-button press on a notifying control (the template's notify style).
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect textRect() const;

    res::Style m_style;
    QString m_text;
    ColourSource m_colourSource;
};

} // namespace talvenik
