// SPDX-License-Identifier: MIT
//
// Drives the name field's edit (ByteLimitedLineEdit, limit 12 bytes) with
// arbitrary sequences of what users and the program do to it: typing, text
// inserted at the cursor or over a selection (paste), input-method commits
// that replace text around the cursor, deleting, undo and redo, and the
// program's own replaceText(). After every step it must hold:
//   - the text takes at most 12 CP932 bytes, or no more than before when the
//     program itself put a longer text there, and every character has a CP932
//     form; no UTF-16 surrogate is left alone;
//   - the text holds no line break and no NUL, whatever brought it in;
//   - text inserted at the cursor keeps only what precedes its first line
//     break or NUL; that is either refused whole (a character CP932 cannot
//     hold) or kept up to the longest prefix that fits, never cut inside a
//     character and never shorter than what fits;
//   - contentsChanged() comes when the text changed and never when it did
//     not; replaceText() sends exactly one.
//
// Input: a sequence of steps, each an operation byte, two number bytes and a
// length byte followed by that many bytes of text (UTF-8 or, with the
// operation's top bit, CP932).

#include "platform/byte_limited_line_edit.h"
#include "platform/cp932.h"
#include "platform/text_cp932.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using talvenik::ByteLimitedLineEdit;
using talvenik::Cp932ByteCount;
using talvenik::ToCp932;

constexpr int kLimit = 12;

[[noreturn]] void Fail(const char* what, const QString& before, const QString& after) {
    std::fprintf(stderr, "name_edit_fuzz: %s\n  before: \"%s\"\n  after:  \"%s\"\n", what,
                 before.toUtf8().constData(), after.toUtf8().constData());
    std::abort();
}

bool HasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    bool empty() const { return at >= size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::string_view Bytes(std::size_t n) {
        n = std::min(n, size - at);
        const std::string_view s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

QString TextOf(std::string_view bytes, bool cp932) {
    if (cp932)
        return talvenik::FromUtf8(talvenik::DecodeCp932(bytes));
    return talvenik::FromUtf8(bytes);
}

// Control characters mean keys to an edit: a key that types text has none.
QString Printable(QString text) {
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return text;
}

// Every line break a text may hold, and NUL, which ends a text.
bool EndsALine(QChar c) {
    const char16_t u = c.unicode();
    return u == 0 || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// What a single line keeps of text brought in: all before its first break.
QString FirstLine(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (EndsALine(text.at(i)))
            return text.left(i);
    }
    return text;
}

// The oracle for text inserted at the cursor: how many characters of it stay.
qsizetype FittingCharacters(const QString& before, const QString& inserted) {
    if (!ToCp932(inserted))
        return 0;
    qsizetype room = kLimit - Cp932ByteCount(before);
    qsizetype n = 0;
    while (n < inserted.size()) {
        const qsizetype width = Cp932ByteCount(inserted.mid(n, 1));
        if (width > room)
            break;
        room -= width;
        ++n;
    }
    return n;
}

class Session {
public:
    Session() {
        m_edit.setByteLimit(kLimit);
        QObject::connect(&m_edit, &ByteLimitedLineEdit::contentsChanged, &m_edit,
                         [this] { ++m_signals; });
    }

    void Step(Reader& in) {
        const std::uint8_t op = in.Byte();
        const int a = in.Byte();
        const int b = in.Byte();
        const QString raw = TextOf(in.Bytes(in.Byte() % 24), (op & 0x80) != 0);
        const QString before = m_edit.text();
        const int signalsBefore = m_signals;
        const qsizetype length = before.size();
        bool programText = false;

        switch (op % 8) {
        case 0: { // inserted at the cursor, with the exact outcome known
            const QString text = FirstLine(raw);
            const int cursor = static_cast<int>(a % (length + 1));
            m_edit.deselect();
            m_edit.setCursorPosition(cursor);
            m_edit.insert(raw);
            if (Cp932ByteCount(before) <= kLimit) {
                const qsizetype keep = FittingCharacters(before, text);
                const QString expected = before.left(cursor) + text.left(keep) + before.mid(cursor);
                if (m_edit.text() != expected)
                    Fail("text inserted at the cursor is not what fits", before + " | " + text,
                         m_edit.text() + " | expected " + expected);
            }
            break;
        }
        case 1: // pasted over a selection
            m_edit.setSelection(static_cast<int>(a % (length + 1)), b % (length + 1));
            m_edit.insert(raw);
            break;
        case 2: { // a key that types text
            m_edit.setCursorPosition(static_cast<int>(a % (length + 1)));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Printable(raw));
            QApplication::sendEvent(&m_edit, &press);
            break;
        }
        case 3: { // the input method commits, replacing text around the cursor
            m_edit.setCursorPosition(static_cast<int>(a % (length + 1)));
            QInputMethodEvent event(QString(), {});
            event.setCommitString(raw, (b % 7) - 3, (b / 7) % 4);
            QApplication::sendEvent(&m_edit, &event);
            break;
        }
        case 4: // deleting
            m_edit.setSelection(static_cast<int>(a % (length + 1)), b % 3);
            if (b & 0x80)
                m_edit.backspace();
            else
                m_edit.del();
            break;
        case 5:
            m_edit.undo();
            break;
        case 6:
            m_edit.redo();
            break;
        case 7: { // the program's own text: a restored name, whole characters only
            QString text = raw.left(16);
            if (!ToCp932(text))
                text = Printable(QString::fromLatin1(raw.toLatin1()));
            if (!ToCp932(text))
                text.clear();
            m_edit.replaceText(text);
            programText = true;
            if (m_edit.text() != FirstLine(text))
                Fail("the program's own text is not its first line", before, m_edit.text());
            if (m_signals != signalsBefore + 1)
                Fail("the program's own text did not notify exactly once", before, text);
            break;
        }
        }

        const QString after = m_edit.text();
        if (FirstLine(after) != after)
            Fail("a line break or NUL got in", before, after);
        if (!ToCp932(after))
            Fail("a character without a CP932 form got in", before, after);
        if (HasLoneSurrogate(after))
            Fail("half a surrogate pair is left", before, after);
        if (!programText) {
            const qsizetype bytes = Cp932ByteCount(after);
            if (bytes > std::max<qsizetype>(kLimit, Cp932ByteCount(before)))
                Fail("the text grew past the limit", before, after);
            if ((after != before) != (m_signals != signalsBefore))
                Fail("contentsChanged() does not match a change of the text", before, after);
        }
    }

private:
    ByteLimitedLineEdit m_edit;
    int m_signals = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit, Qt's own globals may already be gone.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    Session session;
    for (int steps = 0; steps < 64 && !in.empty(); ++steps)
        session.Step(in);
    return 0;
}
