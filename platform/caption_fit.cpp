// SPDX-License-Identifier: MIT
#include "platform/caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace talvenik {

namespace {

constexpr int kWidths = (100 - kMinimumStretch) / kStretchStep + 1;

// Widths are counted from 100 (0) down to kMinimumStretch (kWidths - 1).
constexpr int Width(int index) {
    return 100 - index * kStretchStep;
}

} // namespace

int FittingStretch(const std::function<bool(int stretch)>& fits) {
    if (fits(100) || !fits(kMinimumStretch))
        return 100;
    // Halving: wide does not fit, narrow does.
    int wide = 0;
    int narrow = kWidths - 1;
    while (narrow - wide > 1) {
        const int middle = (wide + narrow) / 2;
        (fits(Width(middle)) ? narrow : wide) = middle;
    }
    return Width(narrow);
}

int FittingStretch(const std::function<bool(int stretch)>& fits, int estimate) {
    // The widest width not wider than the estimate, and never 100 itself.
    const int clamped = std::clamp(estimate, kMinimumStretch, 100 - kStretchStep);
    int index = (100 - clamped + kStretchStep - 1) / kStretchStep;
    if (fits(Width(index))) {
        // Wider, while the next one wider still fits.
        while (index > 1 && fits(Width(index - 1)))
            --index;
        return Width(index);
    }
    // Narrower, until one fits.
    while (++index < kWidths) {
        if (fits(Width(index)))
            return Width(index);
    }
    return 100;
}

int EstimatedStretch(double natural, double room) {
    if (!(natural > 0) || room >= natural)
        return 100;
    const double exact = 100.0 * std::max(room, 0.0) / natural;
    // A hair's breadth of rounding error must not cost a trial layout.
    const int rounded = static_cast<int>(std::ceil(exact - 1e-6));
    return std::clamp(rounded, kMinimumStretch, 100);
}

namespace {

// The advances of a line's glyphs, from where the layout placed them.
void AppendAdvances(const QTextLine& line, std::vector<double>& advances) {
    std::vector<double> starts;
    for (const QGlyphRun& run : line.glyphRuns())
        for (const QPointF& position : run.positions())
            starts.push_back(position.x());
    if (starts.empty())
        return;
    std::sort(starts.begin(), starts.end());
    const double end = std::max(starts.back(), line.x() + line.naturalTextWidth());
    for (std::size_t i = 0; i < starts.size(); ++i)
        advances.push_back((i + 1 < starts.size() ? starts[i + 1] : end) - starts[i]);
}

// A condensed font places each glyph on a whole pixel: a text narrows by
// whole pixels, glyph by glyph, not in proportion.
double WidthAt(const std::vector<double>& advances, int stretch) {
    double width = 0;
    for (double advance : advances)
        width += std::round(advance * stretch / 100.0);
    return width;
}

} // namespace

int EstimatedStretch(const QTextLayout& plain, double width, int lines) {
    // The glyphs of each paragraph, its wrapped lines put back together.
    std::vector<std::vector<double>> paragraphs;
    double total = 0;
    const QString& text = plain.text();
    for (int i = 0; i < plain.lineCount(); ++i) {
        const QTextLine line = plain.lineAt(i);
        total += line.naturalTextWidth();
        const int start = line.textStart();
        if (paragraphs.empty() || (start > 0 && text.at(start - 1) == QChar::LineSeparator)) {
            paragraphs.emplace_back();
        } else {
            // The space the paragraph wrapped at is part of its one line.
            const QTextLine before = plain.lineAt(i - 1);
            int end = before.textStart() + before.textLength();
            const double space = before.cursorToX(&end) - before.x() - before.naturalTextWidth();
            if (space > 0)
                paragraphs.back().push_back(space);
        }
        AppendAdvances(line, paragraphs.back());
    }
    if (paragraphs.empty())
        return 100;
    // Where the room has a line for every paragraph, a wrapped text is
    // usually one whose paragraphs each take a line of their own; otherwise
    // all the room's lines are shared out.
    if (lines > 1 && static_cast<int>(paragraphs.size()) > lines)
        return EstimatedStretch(total, width * lines);
    for (int stretch = 100; stretch > kMinimumStretch; --stretch) {
        if (std::all_of(paragraphs.begin(), paragraphs.end(),
                        [&](const auto& glyphs) { return WidthAt(glyphs, stretch) <= width; }))
            return stretch;
    }
    return kMinimumStretch;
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
    const QFontMetricsF metrics(Condensed(button.font(), 100));
    const qreal natural = metrics.size(Qt::TextShowMnemonic, button.text()).width();
    const int room = CaptionRoom(button).width();
    if (natural <= room) {
        if (CaptionStretch(button) != 100)
            button.setFont(Condensed(button.font(), 100));
        return;
    }
    const int stretch = FittingStretch([&button](int s) { return CaptionFitsAt(button, s); },
                                       EstimatedStretch(natural, room));
    if (stretch != CaptionStretch(button))
        button.setFont(Condensed(button.font(), stretch));
}

} // namespace talvenik
