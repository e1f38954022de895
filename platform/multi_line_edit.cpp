// SPDX-License-Identifier: MIT
#include "platform/multi_line_edit.h"

#include "platform/kept_scroll_bar.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace talvenik {
namespace {

bool Has(res::Style style, res::Style flag) {
    return (style & flag) != 0;
}

// Sent to an edit to take the document it shows ahead. Posted at low
// priority, behind the window's request to paint, which the change of text
// has posted already.
QEvent::Type TakeShownAheadEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// An edit whose viewport can be placed before it is shown.
class LayoutHost : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    void placeViewport() { setViewportMargins(0, 0, 0, 0); }
};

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
    // Each bar is always shown or never, so a new range (a text of another
    // length) moves nothing. The scroll area would still lay its bars and
    // viewport out again, queued, after every range change: the same
    // geometry set anew, which makes the window work out again which of its
    // controls cover others before its next paint.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        disconnect(bar, SIGNAL(rangeChanged(int, int)), this, SLOT(_q_showOrHideScrollBars()));
        new KeptScrollBar(bar);
    }
    if (!Has(style, res::kBorder))
        setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    for (QObject* child : children()) {
        if (child->inherits("QWidgetTextControl"))
            m_textControl = child;
    }
    followViewportBackground();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_replacing)
            return;
        // A document changed by hand no longer shows the text it was kept for.
        forgetDocument(document());
        emit contentsChanged();
    });
}

namespace {

// CR LF, CR and LF all end a line; the edit keeps LF.
QString WithLfEnds(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    return lines;
}

} // namespace

void MultiLineEdit::prepareText(const QString& text) {
    if (!isReadOnly())
        return;
    const QString lines = WithLfEnds(text);
    // The text shown is drawn by the next paint.
    if (lines == shownLines())
        return;
    const bool kept = std::any_of(m_shown.begin(), m_shown.end(),
                                  [&lines](const Shown& s) { return s.text == lines; });
    const bool onScreen = !kept && mayTakePictureAside();
    if (onScreen && !entryFor(document())) {
        // The toolkit deletes a document of its own once another is set: the
        // text it holds is kept first, as any other.
        const QSignalBlocker held(m_textControl);
        m_replacing = true;
        setDocument(documentFor(toPlainText()));
        m_replacing = false;
    }
    QTextDocument* prepared = documentFor(lines);
    if (kept || entryFor(prepared)->laidOutAside < 0)
        return;
    if (onScreen)
        takePictureAside(prepared);
    else
        drawAside(*prepared);
}

bool MultiLineEdit::mayShowAheadNow() const {
    if (!m_textControl || !isVisible() || !isReadOnly() || hasFocus() ||
        textCursor().hasSelection() || QAccessible::isActive())
        return false;
    // Painting in another colour would set the palette, while the edit
    // still holds the document before.
    return paletteHasTextColour();
}

bool MultiLineEdit::mayTakePictureAside() const {
    // Where the picture would be used, and with the edit at its first line,
    // where a text is shown.
    return !m_ahead && mayShowAheadNow() &&
           verticalScrollBar()->value() == verticalScrollBar()->minimum() &&
           horizontalScrollBar()->value() == horizontalScrollBar()->minimum();
}

void MultiLineEdit::takePictureAside(QTextDocument* next) {
    // The text control's signals would repaint the viewport and tell the
    // edit its text changed; neither is so.
    const QSignalBlocker held(m_textControl);
    m_replacing = true;
    QTextDocument* own = document();
    const BarRanges ownBars = barRanges();
    setDocument(next);
    showFirstLine();
    Shown& entry = *entryFor(next);
    entry.picture = m_pictureTaker.take(*viewport());
    entry.pictureKey = pictureKey();
    entry.bars = barRanges();
    setDocument(own);
    setBarRanges(ownBars);
    showFirstLine();
    m_replacing = false;
}

void MultiLineEdit::drawAside(const QTextDocument& document) const {
    // The lines the edit shows first, drawn from the top as its paint draws
    // them, as far down as the viewport reaches.
    QImage aside = BlankPictureOf(*viewport());
    QPainter painter(&aside);
    painter.setPen(currentTextColour());
    const QAbstractTextDocumentLayout& layout = *document.documentLayout();
    qreal top = 0;
    for (QTextBlock block = document.begin(); block.isValid() && top < viewport()->height();
         block = block.next()) {
        block.layout()->draw(&painter, QPointF(0, top));
        top += layout.blockBoundingRect(block).height();
    }
}

void MultiLineEdit::setKeptTexts(std::size_t count) {
    m_keptTexts = std::max<std::size_t>(count, 1);
    keepAtMost(m_keptTexts);
}

void MultiLineEdit::replaceText(const QString& text) {
    const QString lines = WithLfEnds(text);
    // The same text again is neither built nor laid out anew.
    const QString before = shownLines();
    if (lines != before) {
        m_replacing = true;
        if (isReadOnly()) {
            showDocument(documentFor(lines));
            // The document shown until now may be one too many.
            keepAtMost(m_keptTexts);
            // A document laid out already is set without a layout, which is
            // what would have asked for the repaint.
            viewport()->update();
            // Editing a document tells screen readers itself; swapping one does not.
            if (QAccessible::isActive()) {
                QAccessibleTextUpdateEvent changed(this, 0, before, lines);
                QAccessible::updateAccessibility(&changed);
            }
        } else {
            forgetDocument(document());
            setPlainText(lines);
        }
        m_replacing = false;
    }
    showFirstLine();
    emit contentsChanged();
}

QTextDocument* MultiLineEdit::documentFor(const QString& lines) {
    const auto kept = std::find_if(m_shown.begin(), m_shown.end(),
                                   [&lines](const Shown& s) { return s.text == lines; });
    if (kept != m_shown.end()) {
        // Most recently shown last, so the oldest goes first when the room runs out.
        std::rotate(kept, kept + 1, m_shown.end());
        return m_shown.back().document;
    }
    // Room for the new one.
    keepAtMost(m_keptTexts - 1);
    // Set up as the edit's own document is, so the text looks the same.
    const QTextDocument* current = document();
    auto* created = new QTextDocument(this);
    created->setDocumentLayout(new QPlainTextDocumentLayout(created));
    created->setDefaultFont(current->defaultFont());
    created->setDefaultTextOption(current->defaultTextOption());
    created->setDocumentMargin(current->documentMargin());
    created->setIndentWidth(current->indentWidth());
    created->setUseDesignMetrics(current->useDesignMetrics());
    created->setDefaultCursorMoveStyle(current->defaultCursorMoveStyle());
    created->setPlainText(lines);
    // Each line keeps its shaped glyphs, so that painting does not shape it again.
    for (QTextBlock block = created->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    created->setUndoRedoEnabled(false);
    created->setModified(false);
    const int aside = layOutAside(created) ? viewport()->width() : -1;
    m_shown.push_back({lines, created, aside, {}, {}, {}});
    return created;
}

bool MultiLineEdit::layOutAside(QTextDocument* document) {
    if (!m_layoutHost) {
        m_layoutHost = new LayoutHost(this);
        m_layoutHost->hide();
        m_layoutHost->setFocusPolicy(Qt::NoFocus);
        m_layoutHost->setReadOnly(true);
        m_hostDocument = new QTextDocument(m_layoutHost);
        m_hostDocument->setDocumentLayout(new QPlainTextDocumentLayout(m_hostDocument));
    }
    QPlainTextEdit& host = *m_layoutHost;
    host.setFrameStyle(frameStyle());
    host.setLineWidth(lineWidth());
    host.setMidLineWidth(midLineWidth());
    host.setLineWrapMode(lineWrapMode());
    host.setWordWrapMode(wordWrapMode());
    host.setHorizontalScrollBarPolicy(horizontalScrollBarPolicy());
    host.setVerticalScrollBarPolicy(verticalScrollBarPolicy());
    host.setFont(font());
    host.resize(size());
    // Margins place the viewport at once, also in an edit not yet shown.
    static_cast<LayoutHost&>(host).placeViewport();
    setViewportMargins(0, 0, 0, 0);
    if (host.viewport()->size() != viewport()->size())
        return false;
    host.setDocument(document);
    host.setDocument(m_hostDocument);
    return true;
}

void MultiLineEdit::forgetDocument(const QTextDocument* document) {
    // The document stays with the edit; it is only no longer looked up by text.
    std::erase_if(m_shown, [document](const Shown& s) { return s.document == document; });
}

void MultiLineEdit::forgetHiddenDocuments() {
    std::erase_if(m_shown, [this](const Shown& s) {
        if (s.document == document())
            return false;
        delete s.document;
        return true;
    });
}

void MultiLineEdit::keepAtMost(std::size_t room) {
    while (m_shown.size() > room) {
        const auto oldest = std::find_if(m_shown.begin(), m_shown.end(), [this](const Shown& s) {
            return s.document != document() && s.document != m_ahead;
        });
        if (oldest == m_shown.end())
            return;
        delete oldest->document;
        m_shown.erase(oldest);
    }
}

void MultiLineEdit::showFirstLine() {
    const QTextCursor cursor = textCursor();
    if (cursor.position() != 0 || cursor.hasSelection())
        moveCursor(QTextCursor::Start);
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        if (bar->value() != bar->minimum())
            bar->setValue(bar->minimum());
    }
}

QString MultiLineEdit::text() const {
    return shownLines().replace(u'\n', QStringLiteral("\r\n"));
}

QString MultiLineEdit::shownLines() const {
    const Shown* ahead = m_ahead ? entryFor(m_ahead) : nullptr;
    return ahead ? ahead->text : toPlainText();
}

void MultiLineEdit::showDocument(QTextDocument* next) {
    if (Shown* leaving = entryFor(shownDocument()))
        leaving->bars = barRanges();
    const Shown& entry = *entryFor(next);
    if (next == document()) {
        // Back to its own document before it took the one shown ahead.
        m_ahead = nullptr;
        if (entry.bars)
            setBarRanges(*entry.bars);
    } else if (mayShowAhead(entry)) {
        m_ahead = next;
        setBarRanges(*entry.bars);
        if (!m_takeQueued) {
            m_takeQueued = true;
            QCoreApplication::postEvent(this, new QEvent(TakeShownAheadEvent()),
                                        Qt::LowEventPriority);
        }
    } else {
        m_ahead = nullptr;
        setDocument(next);
    }
}

const MultiLineEdit::Shown* MultiLineEdit::entryFor(const QTextDocument* document) const {
    const auto found = std::find_if(m_shown.begin(), m_shown.end(),
                                    [document](const Shown& s) { return s.document == document; });
    return found == m_shown.end() ? nullptr : &*found;
}

MultiLineEdit::Shown* MultiLineEdit::entryFor(const QTextDocument* document) {
    return const_cast<Shown*>(std::as_const(*this).entryFor(document));
}

bool MultiLineEdit::mayShowAhead(const Shown& next) {
    if (!mayShowAheadNow() || !entryFor(shownDocument()) || next.picture.isNull() || !next.bars ||
        next.bars->viewport != viewport()->size())
        return false;
    // The picture at the first line, where the text is shown.
    PictureKey key = pictureKey();
    key.vertical = next.bars->vertical.minimum;
    key.horizontal = next.bars->horizontal.minimum;
    return next.pictureKey == key;
}

void MultiLineEdit::takeDocumentShownAhead() {
    if (!m_ahead)
        return;
    QTextDocument* ahead = std::exchange(m_ahead, nullptr);
    const QSignalBlocker held(m_textControl);
    setDocument(ahead);
}

MultiLineEdit::BarRanges MultiLineEdit::barRanges() const {
    const auto range = [](const QScrollBar* bar) {
        return BarRange{bar->minimum(), bar->maximum(), bar->pageStep(), bar->singleStep()};
    };
    return {viewport()->size(), range(verticalScrollBar()), range(horizontalScrollBar())};
}

void MultiLineEdit::setBarRanges(const BarRanges& ranges) {
    const auto set = [](QScrollBar* bar, const BarRange& range) {
        bar->setPageStep(range.pageStep);
        bar->setSingleStep(range.singleStep);
        bar->setRange(range.minimum, range.maximum);
    };
    set(verticalScrollBar(), ranges.vertical);
    set(horizontalScrollBar(), ranges.horizontal);
}

bool MultiLineEdit::event(QEvent* event) {
    if (event->type() == TakeShownAheadEvent()) {
        m_takeQueued = false;
        takeDocumentShownAhead();
        return true;
    }
    // Whatever else comes may look at the document.
    if (m_ahead && event->type() != QEvent::Paint)
        takeDocumentShownAhead();
    return QPlainTextEdit::event(event);
}

bool MultiLineEdit::viewportEvent(QEvent* event) {
    if (m_ahead && event->type() != QEvent::Paint)
        takeDocumentShownAhead();
    // The viewport's own palette, which follows the edit's after the edit
    // has been told of a change.
    if (event->type() == QEvent::PaletteChange)
        followViewportBackground();
    return QPlainTextEdit::viewportEvent(event);
}

void MultiLineEdit::scrollContentsBy(int dx, int dy) {
    takeDocumentShownAhead();
    QPlainTextEdit::scrollContentsBy(dx, dy);
}

void MultiLineEdit::followViewportBackground() {
    // The viewport fills its own background when it draws its text, and not
    // at all when it copies its picture, which holds the background already.
    const QWidget& area = *viewport();
    const QBrush& brush = area.palette().brush(area.backgroundRole());
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, area.autoFillBackground() &&
                                                          brush.style() == Qt::SolidPattern &&
                                                          brush.isOpaque());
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

void MultiLineEdit::refreshColour() {
    if (!paletteHasTextColour())
        viewport()->update();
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

bool MultiLineEdit::paletteHasTextColour() const {
    // paintEvent() keeps the colour it painted in as the palette's text colour.
    const QColor colour = currentTextColour();
    return palette().color(QPalette::Active, QPalette::Text) == colour &&
           palette().color(QPalette::Inactive, QPalette::Text) == colour;
}

void MultiLineEdit::paintEvent(QPaintEvent* event) {
    if (!paletteHasTextColour()) {
        const QColor colour = currentTextColour();
        QPalette pal = palette();
        pal.setColor(QPalette::Active, QPalette::Text, colour);
        pal.setColor(QPalette::Inactive, QPalette::Text, colour);
        pal.setColor(QPalette::Disabled, QPalette::Text, colour);
        setPalette(pal);
    }
    Shown* shown = m_pictureTaker.isTaking() ? nullptr : pictureEntry();
    if (shown && paintsFromPicture()) {
        // A text shown again is drawn as it was drawn before: its background
        // is opaque, so its picture copied is what painting it would give.
        QPainter painter(viewport());
        DrawKeptPicture(painter, shown->picture);
        return;
    }
    if (viewport()->testAttribute(Qt::WA_OpaquePaintEvent)) {
        QPainter background(viewport());
        background.fillRect(event->rect(),
                            viewport()->palette().brush(viewport()->backgroundRole()));
    }
    QPlainTextEdit::paintEvent(event);
    if (shown)
        m_pictureTaker.queue(this, [this] { takePicture(); });
}

void MultiLineEdit::takePicture() {
    // Drawn now, the viewport would show the document before.
    if (m_ahead)
        return;
    Shown* shown = pictureEntry();
    const PictureKey key = pictureKey();
    if (!shown || (!shown->picture.isNull() && shown->pictureKey == key))
        return;
    shown->picture = m_pictureTaker.take(*viewport());
    shown->pictureKey = key;
}

bool MultiLineEdit::paintsFromPicture() {
    const Shown* shown = pictureEntry();
    return shown && !shown->picture.isNull() && shown->pictureKey == pictureKey();
}

MultiLineEdit::Shown* MultiLineEdit::pictureEntry() {
    if (!isReadOnly() || hasFocus() || textCursor().hasSelection())
        return nullptr;
    return entryFor(shownDocument());
}

MultiLineEdit::PictureKey MultiLineEdit::pictureKey() const {
    return {viewport()->size(),   verticalScrollBar()->value(),     horizontalScrollBar()->value(),
            palette().cacheKey(), viewport()->palette().cacheKey(), isEnabled(),
            isActiveWindow()};
}

void MultiLineEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // A document laid out aside follows a wider edit by itself, but not a
    // narrower one: it is laid out aside again at the new width, and the
    // other kept documents are made anew when next shown.
    const auto current = [this] {
        return std::find_if(m_shown.begin(), m_shown.end(),
                            [this](const Shown& s) { return s.document == document(); });
    };
    if (current() == m_shown.end() || current()->laidOutAside < 0 ||
        current()->laidOutAside == viewport()->width())
        return;
    forgetHiddenDocuments();
    const auto shown = current();
    shown->laidOutAside = -1;
    if (layOutAside(document())) {
        shown->laidOutAside = viewport()->width();
        viewport()->update();
    }
}

void MultiLineEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // The edit sets up only the document it shows; the others are made anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ReadOnlyChange)
        forgetHiddenDocuments();
    // A picture shows the document as it was drawn before.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        for (Shown& shown : m_shown)
            shown.picture = QImage();
    }
}

} // namespace talvenik
