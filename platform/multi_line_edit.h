// SPDX-License-Identifier: MIT
#pragma once

// A multi-line edit of a dialog template. Lines wrap at the right edge unless
// the template gives it a horizontal scroll bar; scroll bars and the frame
// are as the template says. Enter reaches the dialog (its default button)
// unless the template lets the edit keep it; Tab moves the focus on. The text
// colour is asked for each time the edit paints.

#include "dialog_template.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QString>

#include <functional>
#include <optional>

namespace talvenik {

class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using ColourSource = std::function<std::optional<QColor>()>;

    explicit MultiLineEdit(res::Style style, QWidget* parent = nullptr);

    // Sets the text as the program does and sends exactly one contentsChanged().
    // CR LF, CR and LF all end a line. The edit then shows the first line.
    void replaceText(const QString& text);

    // The text with CR LF line ends.
    QString text() const;

    void setColourSource(ColourSource source);

    // The colour the text is drawn in right now.
    QColor currentTextColour() const;

signals:
    // The text changed, by the user or by replaceText().
    void contentsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    res::Style m_style;
    bool m_replacing = false;
    ColourSource m_colourSource;
};

} // namespace talvenik
