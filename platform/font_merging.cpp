// SPDX-License-Identifier: MIT
#include "platform/font_merging.h"

#include <QCoreApplication>
#include <QHash>
#include <QRawFont>
#include <QWidget>

#include <cstddef>
#include <utility>
#include <vector>

namespace talvenik {

namespace {

bool Drawn(char32_t c) {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x2028 && c != 0x2029;
}

QFont WithMerging(const QFont& font, bool merging) {
    const int strategy = font.styleStrategy();
    // Unchanged, the font keeps the engines it has already looked up.
    if (!(strategy & QFont::NoFontMerging) == merging)
        return font;
    QFont result = font;
    result.setStyleStrategy(QFont::StyleStrategy(merging ? strategy & ~QFont::NoFontMerging
                                                         : strategy | QFont::NoFontMerging));
    return result;
}

bool FaceChecked(const QFont& font, QStringView text) {
    // Asked of the face alone: a borrowing font would rank the other faces.
    // Its engine is looked up once, not again for every character.
    const QRawFont face = QRawFont::fromFont(WithMerging(font, false));
    for (const char32_t c : text.toUcs4()) {
        if (Drawn(c) && !face.supportsCharacter(c))
            return false;
    }
    return true;
}

// The answers given, by text and font. A result control goes back and forth
// between a few dozen texts, and looking each character up in the face's
// character map again took more than drawing the controls does. Windows
// only, so one thread; the fonts kept go with the application object, as
// the faces they were looked up in do.
class FaceAnswers {
public:
    bool hasGlyphs(const QFont& font, QStringView text) {
        const QString key = text.toString();
        auto found = m_answers.find(key);
        if (found != m_answers.end()) {
            for (const auto& [asked, answer] : *found)
                if (asked == font)
                    return answer;
        }
        const bool answer = FaceChecked(font, text);
        // Bounded: the texts a user brings in are many more, and a text is
        // rarely asked of more than the font and its borrowing twin.
        if (found == m_answers.end()) {
            if (m_answers.size() >= kMostTexts)
                m_answers.clear();
            found = m_answers.insert(key, {});
        } else if (found->size() >= kMostFonts) {
            found->erase(found->begin());
        }
        found->emplace_back(font, answer);
        if (!m_forgetAtExit) {
            m_forgetAtExit = true;
            qAddPostRoutine(&FaceAnswers::forgetAll);
        }
        return answer;
    }

    static FaceAnswers& instance() {
        static FaceAnswers answers;
        return answers;
    }

private:
    static void forgetAll() {
        instance().m_answers.clear();
        instance().m_forgetAtExit = false;
    }

    static constexpr qsizetype kMostTexts = 512;
    static constexpr std::size_t kMostFonts = 4;
    QHash<QString, std::vector<std::pair<QFont, bool>>> m_answers;
    bool m_forgetAtExit = false;
};

} // namespace

bool FaceHasGlyphsFor(const QFont& font, QStringView text) {
    return FaceAnswers::instance().hasGlyphs(font, text);
}

QFont FontShowing(const QFont& font, QStringView text) {
    return WithMerging(font, !FaceHasGlyphsFor(font, text));
}

QFont BorrowingFont(const QFont& font) {
    return WithMerging(font, true);
}

void UseFontShowing(QWidget& widget, QStringView text) {
    const QFont current = widget.font();
    const QFont wanted = FontShowing(current, text);
    // Setting a font lays the control out again: only when it changes.
    if (wanted.styleStrategy() != current.styleStrategy())
        widget.setFont(wanted);
}

} // namespace talvenik
