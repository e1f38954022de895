// SPDX-License-Identifier: MIT
#include "platform/byte_limited_line_edit.h"

#include "platform/cp932.h"
#include "platform/edge_painting.h"
#include "platform/font_merging.h"
#include "platform/text_cp932.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>

namespace talvenik {
namespace {

// A field of one line holds no line break of any kind: CR, LF, VT, FF, NEL
// and the Unicode line and paragraph separators. NUL ends a text as well
// (text on the clipboard ends there), and no settings file could store it.
bool EndsTheLine(QChar c) {
    switch (c.unicode()) {
    case u'\0':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\x85':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

// The text of the first line: text brought in with its line end ("Alice"
// and its line end, copied whole) keeps what stood before the break.
QString FirstLine(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (EndsTheLine(text.at(i)))
            return text.left(i);
    }
    return text;
}

} // namespace

// Every change of a QLineEdit's text passes its validator before it is taken,
// whatever brought it in, and the validator may hand back a corrected text.
// So the limit lives here: the change is worked out against the text as it
// stood before, and only the inserted part is cut or refused.
class ByteLimitedLineEdit::Limiter : public QValidator {
public:
    explicit Limiter(ByteLimitedLineEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int& pos) const override {
        if (m_edit->m_replacing)
            return Acceptable;
        const QString& before = m_edit->m_accepted;
        if (input == before)
            return Acceptable;

        // The change replaced before[head, before.size() - tail) with
        // input[head, input.size() - tail). The cursor stands at the end of
        // what came in, so everything after it is kept text; matching from
        // the end first, no further than the cursor, places an insertion that
        // repeats the text beside it where it really went.
        const qsizetype shorter = std::min(before.size(), input.size());
        const qsizetype afterCursor = std::clamp<qsizetype>(input.size() - pos, 0, shorter);
        qsizetype tail = 0;
        while (tail < afterCursor &&
               before.at(before.size() - 1 - tail) == input.at(input.size() - 1 - tail))
            ++tail;
        qsizetype head = 0;
        while (head < shorter - tail && before.at(head) == input.at(head))
            ++head;
        QString inserted = input.mid(head, input.size() - head - tail);
        if (inserted.isEmpty())
            return Acceptable; // only deleted
        if (const QString line = FirstLine(inserted); line.size() != inserted.size()) {
            inserted = line;
            input = input.left(head) + inserted + input.right(tail);
            pos = static_cast<int>(head + inserted.size());
            if (inserted.isEmpty())
                return Acceptable;
        }

        const std::optional<QByteArray> bytes = ToCp932(inserted);
        if (!bytes)
            return refuse(input, pos, head);

        const int limit = m_edit->m_byteLimit;
        if (limit <= 0)
            return Acceptable;
        const qsizetype kept = Cp932ByteCount(input.left(head)) + Cp932ByteCount(input.right(tail));
        const qsizetype room = std::max<qsizetype>(0, limit - kept);
        if (bytes->size() <= room)
            return Acceptable;

        // Every character CP932 holds is one UTF-16 unit of one or two bytes,
        // so walking the bytes counts the characters that fit.
        const std::size_t fitting = Cp932PrefixLength(View(*bytes), static_cast<std::size_t>(room));
        qsizetype characters = 0;
        for (std::size_t i = 0; i < fitting; ++characters)
            i += IsCp932LeadByte(static_cast<unsigned char>((*bytes)[static_cast<qsizetype>(i)]))
                     ? 2
                     : 1;
        if (characters == 0 || characters > inserted.size())
            return refuse(input, pos, head);
        input = input.left(head) + inserted.left(characters) + input.right(tail);
        pos = static_cast<int>(head + characters);
        return Acceptable;
    }

private:
    State refuse(QString& input, int& pos, qsizetype head) const {
        input = m_edit->m_accepted;
        pos = static_cast<int>(std::min(head, input.size()));
        return Acceptable;
    }

    ByteLimitedLineEdit* m_edit;
};

ByteLimitedLineEdit::ByteLimitedLineEdit(QWidget* parent)
    : QLineEdit(parent), m_limiter(new Limiter(this)) {
    setValidator(m_limiter);
    connect(this, &QLineEdit::textChanged, this, &ByteLimitedLineEdit::onTextChanged);
}

ByteLimitedLineEdit::~ByteLimitedLineEdit() = default;

void ByteLimitedLineEdit::setLineBorder(bool border) {
    m_lineBorder = border;
    setAttribute(Qt::WA_OpaquePaintEvent, border);
    setFrame(false);
    // The room the style's frame would take, so the text does not move.
    QMargins inset;
    if (border) {
        QStyleOptionFrame plain;
        initStyleOption(&plain);
        plain.lineWidth = 0;
        QStyleOptionFrame framed = plain;
        framed.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &framed, this);
        const QRect without = style()->subElementRect(QStyle::SE_LineEditContents, &plain, this);
        const QRect with = style()->subElementRect(QStyle::SE_LineEditContents, &framed, this);
        inset = QMargins(with.left() - without.left(), with.top() - without.top(),
                         without.right() - with.right(), without.bottom() - with.bottom());
    }
    setTextMargins(inset);
    update();
}

void ByteLimitedLineEdit::paintEvent(QPaintEvent* event) {
    if (m_lineBorder) {
        QPainter under(this);
        under.fillRect(event->rect(), palette().brush(QPalette::Base));
    }
    QLineEdit::paintEvent(event);
    if (!m_lineBorder)
        return;
    QPainter painter(this);
    const QColor line = palette().color(QPalette::Dark);
    FillEdge(painter, rect(), line, line);
}

void ByteLimitedLineEdit::setByteLimit(int bytes) {
    m_byteLimit = std::max(0, bytes);
}

void ByteLimitedLineEdit::replaceText(const QString& text) {
    m_replacing = true;
    setText(FirstLine(text));
    m_replacing = false;
    m_accepted = this->text();
    emit contentsChanged();
}

void ByteLimitedLineEdit::onTextChanged(const QString& text) {
    UseFontShowing(*this, text);
    if (m_replacing || text == m_accepted)
        return;
    m_accepted = text;
    emit contentsChanged();
}

} // namespace talvenik
