// SPDX-License-Identifier: MIT
#include "caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace talvenik {

int FittingStretch(const std::function<bool(int stretch)>& fits) {
    if (fits(100) || !fits(kMinimumStretch))
        return 100;
    // fits(narrow) holds and fits(wide) does not.
    int narrow = kMinimumStretch;
    int wide = 100;
    while (wide - narrow > 1) {
        const int middle = (narrow + wide) / 2;
        (fits(middle) ? narrow : wide) = middle;
    }
    return narrow;
}

QFont Condensed(const QFont& font, int stretch) {
    if (stretch == 100 && font.stretch() == QFont::AnyStretch)
        return font;
    QFont condensed = font;
    condensed.setStretch(stretch);
    return condensed;
}

int CaptionStretch(const QAbstractButton& button) {
    const int stretch = button.font().stretch();
    return stretch == QFont::AnyStretch ? 100 : stretch;
}

namespace {

// The rectangle the style draws the caption in. The options are those the
// buttons give their own paint; the caption's room does not depend on the
// button's state.
QRect CaptionRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(&button)) {
        element = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<const QCheckBox*>(&button)) {
        element = QStyle::SE_CheckBoxContents;
    } else if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    return button.style()->subElementRect(element, &option, &button);
}

} // namespace

bool CaptionFitsAt(const QAbstractButton& button, int stretch) {
    const QFontMetricsF metrics(Condensed(button.font(), stretch));
    // Measured as the styles draw it: '&' marks a mnemonic and takes no room.
    const qreal width = metrics.size(Qt::TextShowMnemonic, button.text()).width();
    return width <= CaptionRoom(button).width();
}

void FitCaption(QAbstractButton& button) {
    const int stretch = FittingStretch([&button](int s) { return CaptionFitsAt(button, s); });
    if (stretch != CaptionStretch(button))
        button.setFont(Condensed(button.font(), stretch));
}

} // namespace talvenik
