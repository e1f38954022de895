// SPDX-License-Identifier: MIT
#include "platform/prefix_text.h"

namespace talvenik {

// Works out '&' prefixes in one pass over the caption, and flattens captions to one line for
// accessible names.
PrefixedText ProcessPrefixes(const QString& caption) {
    PrefixedText result;
    result.text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == u'&' && i + 1 < caption.size()) {
            ++i;
            // Noted before the append, so the size is the index the character is about to get:
            // "a&&b&c" gives "a&bc" with underline 3.
            if (caption.at(i) != u'&' && result.underline < 0)
                result.underline = result.text.size();
            result.text.append(caption.at(i));
            continue;
        }
        result.text.append(c);
    }
    return result;
}

QString AccessibleCaption(const QString& caption, bool processPrefixes) {
    QString text = processPrefixes ? ProcessPrefixes(caption).text : caption;
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    // Folds CR LF into one space and trims both ends.
    return text.simplified();
}

} // namespace talvenik
