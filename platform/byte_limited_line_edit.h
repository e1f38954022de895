// SPDX-License-Identifier: MIT
#pragma once

// A single-line edit whose text is code page 932 text of at most a given
// number of bytes (a double-byte character counts 2). The limit holds for
// whatever the user brings in: typing, pasting, dropping, the input method's
// committed text. Text brought in keeps only what stands before its first
// line break (or NUL), as one line of it is all a single line can take.
// What does not fit is cut at a character boundary, never inside a
// double-byte character; text with a character that CP932 cannot hold is
// refused whole, and the field stays as it was. The program's own
// replaceText() is not limited in bytes: the limit guards what the user
// brings in, and a text the program sets it has cut to size itself where that
// matters (as the main window does with a name read back from the settings).
// It too ends at a line break: what the field shows is all of its text.

#include <QLineEdit>
#include <QString>

namespace talvenik {

class ByteLimitedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ByteLimitedLineEdit(QWidget* parent = nullptr);
    ~ByteLimitedLineEdit() override;

    // 0 means no byte limit (the CP932 check stays).
    void setByteLimit(int bytes);
    int byteLimit() const { return m_byteLimit; }

    // Sets the text as the program does: no byte limit, no CP932 check, only
    // the first line, and exactly one contentsChanged() afterwards, also when
    // the text is the same as before.
    void replaceText(const QString& text);

    // A bordered field has a one-pixel line round it, as a template's edit
    // with a border has; its text stays where the style's frame would put it.
    // The style's own frame (rounded, smoothed, lit while focused) costs more
    // to paint than the text does, at every keystroke.
    void setLineBorder(bool border);
    bool hasLineBorder() const { return m_lineBorder; }

signals:
    // The text changed, by the user or by replaceText(). A refused input
    // changes nothing and sends nothing.
    void contentsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Limiter;
    friend class Limiter;

    void onTextChanged(const QString& text);

    int m_byteLimit = 0;
    bool m_replacing = false;
    bool m_lineBorder = false;
    QString m_accepted; // the text as it stood after the last accepted change
    Limiter* m_limiter;
};

} // namespace talvenik
