// SPDX-License-Identifier: MIT
#include "platform/static_text.h"

#include "platform/accessible_controls.h"
#include "platform/caption_fit.h"
#include "platform/dialog_units.h"
#include "platform/edge_painting.h"
#include "platform/prefix_text.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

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

// A line that wraps where there is no space has broken a word (Japanese
// included): the template's author would have made the control wide enough.
bool BreaksAWord(const QTextLayout& layout) {
    const QString& text = layout.text();
    for (int i = 1; i < layout.lineCount(); ++i) {
        const int start = layout.lineAt(i).textStart();
        const QChar before = start > 0 ? text.at(start - 1) : QChar(QChar::LineSeparator);
        if (before != QChar::LineSeparator && !before.isSpace())
            return true;
    }
    return false;
}

bool Fits(const QTextLayout& layout, QSize area, bool wrap, int lineHeight) {
    for (int i = 0; i < layout.lineCount(); ++i) {
        if (layout.lineAt(i).naturalTextWidth() > area.width())
            return false;
    }
    if (!wrap)
        return true;
    return layout.lineCount() * lineHeight <= area.height() && !BreaksAWord(layout);
}

// The ratio controls of the main window show one of about a dozen numbers.
constexpr std::size_t kEarlierLayouts = 16;

} // namespace

struct StaticText::Layout {
    QTextLayout text;
    QSize size;     // of the control it was laid out for
    QPointF origin; // where the first line starts in the control
    int stretch = 100;
    bool fits = true;
    // The control as it was last painted with this layout, or null.
    QImage picture;
    PictureKey pictureKey;
};

StaticText::StaticText(res::Style style, QWidget* parent) : QWidget(parent), m_style(style) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    followBackground();
    setFocusPolicy(Qt::NoFocus);
    // A plain static lets the mouse through to the window behind it; only a
    // notifying one takes clicks for itself.
    setAttribute(Qt::WA_TransparentForMouseEvents, !Has(style, res::kNotify));
    InstallAccessibleControls();
}

StaticText::~StaticText() = default;

void StaticText::setText(const QString& text) {
    if (text == m_text)
        return;
    if (m_layout)
        keepEarlier(m_text, std::move(m_layout));
    m_text = text;
    const auto earlier = std::find_if(m_earlier.begin(), m_earlier.end(),
                                      [&text](const auto& kept) { return kept.first == text; });
    if (earlier != m_earlier.end()) {
        // Checked against the control's size when it is used, as any layout is.
        m_layout = std::move(earlier->second);
        m_earlier.erase(earlier);
    }
    updateGeometry();
    update();
    refreshAccessibleReading();
}

void StaticText::keepEarlier(const QString& text, std::unique_ptr<Layout> layout) {
    if (m_earlier.size() >= kEarlierLayouts)
        m_earlier.erase(m_earlier.begin());
    m_earlier.emplace_back(text, std::move(layout));
}

void StaticText::prepareText(const QString& text) {
    // The text shown is laid out by the next paint.
    if (text.isEmpty() || text == m_text || holdsLayoutFor(text))
        return;
    // One kept for another size would be found first, and laid out anew.
    std::erase_if(m_earlier, [&text](const auto& earlier) { return earlier.first == text; });
    std::unique_ptr<Layout> prepared = fittedLayout(text);
    drawAside(*prepared);
    keepEarlier(text, std::move(prepared));
}

bool StaticText::holdsLayoutFor(const QString& text) const {
    if (text == m_text && m_layout && m_layout->size == size())
        return true;
    return std::any_of(m_earlier.begin(), m_earlier.end(), [&](const auto& earlier) {
        return earlier.first == text && earlier.second->size == size();
    });
}

void StaticText::drawAside(const Layout& layout) const {
    QImage aside = BlankPictureOf(*this);
    QPainter painter(&aside);
    painter.setClipRect(textRect());
    painter.setPen(currentTextColour());
    layout.text.draw(&painter, layout.origin);
}

void StaticText::setAccessibleCaption(const QString& caption, NoteSource note) {
    m_accessibleCaption = caption;
    m_noteSource = std::move(note);
    setAccessibleName(caption);
}

QString StaticText::accessibleText() const {
    return AccessibleCaption(m_text, !Has(m_style, res::kNoPrefix));
}

QString StaticText::accessibleReading() const {
    QString reading = accessibleText();
    const QString note = m_noteSource ? m_noteSource() : QString();
    if (!note.isEmpty()) {
        if (!reading.isEmpty())
            reading += u' ';
        reading += note;
    }
    m_toldReading = reading;
    return reading;
}

void StaticText::refreshAccessibleReading() {
    if (m_accessibleCaption.isEmpty() || !QAccessible::isActive())
        return;
    const QString told = m_toldReading;
    if (accessibleReading() == told)
        return;
    // The caption stays the name; the reading is the description.
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void StaticText::setLink(bool link) {
    m_link = link;
    // Tab reaches a link; a click follows it without taking the focus.
    setFocusPolicy(link ? Qt::TabFocus : Qt::NoFocus);
    update();
}

void StaticText::activate() {
    emit clicked();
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

void StaticText::refreshColour() {
    if (currentTextColour() != m_paintedColour)
        update();
}

QRect StaticText::textRect() const {
    return Has(m_style, res::kSunken) ? rect().adjusted(1, 1, -1, -1) : rect();
}

QSize StaticText::sizeHint() const {
    const QFontMetrics metrics(font());
    const QRect bounds = metrics.boundingRect(QRect(), Qt::TextExpandTabs, m_text);
    qsizetype none = -1;
    const bool singleLine = Has(m_style, res::kCenterV);
    const qsizetype lines =
        NormaliseBreaks(m_text, singleLine, none).count(QChar::LineSeparator) + 1;
    const int frame = Has(m_style, res::kSunken) ? 2 : 0;
    return {bounds.width() + frame, static_cast<int>(lines) * DialogLineHeight(font()) + frame};
}

std::unique_ptr<StaticText::Layout> StaticText::layOut(const QString& text, int stretch) const {
    auto result = std::make_unique<Layout>();
    result->stretch = stretch;
    result->size = size();
    if (text.isEmpty())
        return result;

    const QRect area = textRect();
    const QFontMetrics metrics(font());
    const bool singleLine = Has(m_style, res::kCenterV);
    const bool wrap = !singleLine && !Has(m_style, res::kLeftNoWrap);

    const PrefixedText shown =
        Has(m_style, res::kNoPrefix) ? PrefixedText{text, -1} : ProcessPrefixes(text);
    qsizetype underline = shown.underline;
    const QString laidOut = NormaliseBreaks(shown.text, singleLine, underline);

    QTextOption option;
    option.setAlignment(Has(m_style, res::kCenter) ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    // Stops keep the plain font's spacing, so condensed lines stay in column
    // with their neighbours.
    option.setTabStopDistance(8.0 * metrics.averageCharWidth());

    QTextLayout& layout = result->text;
    // The shaped glyphs stay with the layout, so a repaint does not shape the text again.
    layout.setCacheEnabled(true);
    layout.setText(laidOut);
    layout.setFont(Condensed(font(), stretch));
    layout.setTextOption(option);
    if (underline >= 0 && underline < laidOut.size()) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(underline);
        range.length = 1;
        range.format.setFontUnderline(true);
        layout.setFormats({range});
    }
    // Lines follow each other one em apart, each with its base line the
    // font's ascent below its top.
    const int lineHeight = DialogLineHeight(font());
    const int ascent = metrics.ascent();
    int y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y + ascent - line.ascent()));
        y += lineHeight;
    }
    layout.endLayout();
    result->fits = Fits(layout, area.size(), wrap, lineHeight);
    // The stand-in reaches a little further below the base line than the em
    // leaves room for. Where the control would cut the last line's descenders
    // off, the text moves up by as much, never by more than that excess.
    const int top = singleLine ? (area.height() - lineHeight) / 2 : 0;
    const int excess = std::max(0, ascent + metrics.descent() - lineHeight);
    const int bottom = top + (layout.lineCount() - 1) * lineHeight + ascent + metrics.descent();
    const int raise = std::clamp(bottom - area.height(), 0, excess);
    result->origin = QPointF(area.left(), area.top() + top - raise);
    return result;
}

std::unique_ptr<StaticText::Layout> StaticText::fittedLayout(const QString& text) const {
    std::unique_ptr<Layout> fitted = layOut(text, 100);
    if (fitted->fits)
        return fitted;
    const bool wraps = !Has(m_style, res::kCenterV) && !Has(m_style, res::kLeftNoWrap);
    const int lines = wraps ? textRect().height() / DialogLineHeight(font()) : 1;
    // The widest trial that fits is the answer: kept, not laid out again.
    std::unique_ptr<Layout> widest;
    const auto fits = [this, &text, &widest](int s) {
        std::unique_ptr<Layout> trial = layOut(text, s);
        const bool fit = trial->fits;
        if (fit && (!widest || s > widest->stretch))
            widest = std::move(trial);
        return fit;
    };
    const int stretch =
        FittingStretch(fits, EstimatedStretch(fitted->text, textRect().width(), lines));
    if (stretch == 100)
        return fitted;
    return widest && widest->stretch == stretch ? std::move(widest) : layOut(text, stretch);
}

const StaticText::Layout& StaticText::layout() const {
    // A hidden control is resized without a resize event, so the size is
    // checked here.
    if (!m_layout || m_layout->size != size())
        m_layout = fittedLayout(m_text);
    return *m_layout;
}

void StaticText::invalidateLayout() {
    m_layout.reset();
    m_earlier.clear();
}

int StaticText::stretch() const {
    return layout().stretch;
}

bool StaticText::textFitsAt(int stretch) const {
    if (m_layout && m_layout->stretch == stretch && m_layout->size == size())
        return m_layout->fits;
    return layOut(m_text, stretch)->fits;
}

StaticText::PictureKey StaticText::pictureKey() const {
    return {size(),      devicePixelRatioF(), currentTextColour(), palette().cacheKey(),
            isEnabled(), isActiveWindow()};
}

bool StaticText::coversItself() const {
    return autoFillBackground() && palette().brush(backgroundRole()).isOpaque();
}

void StaticText::followBackground() {
    // A static that covers itself fills its own background, and not at all
    // when it copies its picture, which holds the background already.
    setAttribute(Qt::WA_OpaquePaintEvent, coversItself());
}

bool StaticText::mayUsePicture() const {
    return !m_text.isEmpty() && !(m_link && hasFocus()) && coversItself();
}

bool StaticText::paintsFromPicture() const {
    if (!mayUsePicture() || !m_layout || m_layout->size != size())
        return false;
    return !m_layout->picture.isNull() && m_layout->pictureKey == pictureKey();
}

void StaticText::takePicture() {
    if (!mayUsePicture())
        return;
    layout();
    const PictureKey key = pictureKey();
    if (!m_layout->picture.isNull() && m_layout->pictureKey == key)
        return;
    m_layout->picture = m_pictureTaker.take(*this);
    m_layout->pictureKey = key;
}

void StaticText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_pictureTaker.isTaking()) {
        if (paintsFromPicture()) {
            // The control is opaque, so its picture copied is what painting
            // it would give; the layout's glyphs are not drawn again.
            m_paintedColour = m_layout->pictureKey.colour;
            DrawKeptPicture(painter, m_layout->picture);
            return;
        }
        if (mayUsePicture())
            m_pictureTaker.queue(this, [this] { takePicture(); });
    }
    if (testAttribute(Qt::WA_OpaquePaintEvent))
        painter.fillRect(rect(), palette().brush(backgroundRole()));
    if (Has(m_style, res::kSunken))
        // A one-pixel shade panel: dark along the top and left, light along
        // the bottom and right.
        FillEdge(painter, rect(), palette().dark().color(), palette().light().color());
    const QColor colour = currentTextColour();
    m_paintedColour = colour;
    if (m_text.isEmpty())
        return;

    const Layout& shown = layout();
    painter.setClipRect(textRect());
    painter.setPen(colour);
    shown.text.draw(&painter, shown.origin);
    if (m_link && hasFocus()) {
        // A dotted frame around the text, as far as it reaches, within the control.
        const QRect around = shown.text.boundingRect()
                                 .translated(shown.origin)
                                 .toAlignedRect()
                                 .adjusted(-1, 0, 1, 0)
                                 .intersected(rect().adjusted(0, 0, -1, -1));
        painter.setClipping(false);
        painter.setPen(QPen(colour, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(around.adjusted(0, 0, -1, -1));
    }
}

void StaticText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        invalidateLayout();
    if (event->type() == QEvent::PaletteChange)
        followBackground();
    QWidget::changeEvent(event);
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

void StaticText::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool follows = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (!m_link || !follows || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key follows the link once.
    event->accept();
    if (!event->isAutoRepeat())
        activate();
}

} // namespace talvenik
