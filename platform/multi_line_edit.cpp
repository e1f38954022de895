// SPDX-License-Identifier: MIT
#include "platform/multi_line_edit.h"

#include "platform/kept_scroll_bar.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace talvenik {
namespace {

bool Has(res::Style style, res::Style flag) {
    return (style & flag) != 0;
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
    if (isReadOnly())
        documentFor(WithLfEnds(text));
}

void MultiLineEdit::setKeptTexts(std::size_t count) {
    m_keptTexts = std::max<std::size_t>(count, 1);
    keepAtMost(m_keptTexts);
}

void MultiLineEdit::replaceText(const QString& text) {
    const QString lines = WithLfEnds(text);
    // The same text again is neither built nor laid out anew.
    const QString before = toPlainText();
    if (lines != before) {
        m_replacing = true;
        if (isReadOnly()) {
            setDocument(documentFor(lines));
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
    m_shown.push_back({lines, created, aside, {}, {}});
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
            return s.document != document();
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

void MultiLineEdit::refreshColour() {
    // paintEvent() keeps the colour it painted in as the palette's text colour.
    const QColor colour = currentTextColour();
    if (palette().color(QPalette::Active, QPalette::Text) != colour ||
        palette().color(QPalette::Inactive, QPalette::Text) != colour)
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
    Shown* shown = m_pictureTaker.isTaking() ? nullptr : pictureEntry();
    if (shown && paintsFromPicture()) {
        // A text shown again is drawn as it was drawn before: its background
        // is opaque, so its picture copied is what painting it would give.
        QPainter painter(viewport());
        DrawKeptPicture(painter, shown->picture);
        return;
    }
    QPlainTextEdit::paintEvent(event);
    if (shown)
        m_pictureTaker.queue(*viewport(), this, [this] { takePicture(); });
}

void MultiLineEdit::takePicture() {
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
    const auto shown = std::find_if(m_shown.begin(), m_shown.end(),
                                    [this](const Shown& s) { return s.document == document(); });
    return shown == m_shown.end() ? nullptr : &*shown;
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
