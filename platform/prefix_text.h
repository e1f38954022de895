// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace talvenik {

// A caption with its '&' prefixes worked out: "&&" shows one '&', "&x" shows x
// underlined (the first such x when there are several), a '&' at the very end
// stays as it is.
struct PrefixedText {
    QString text;
    qsizetype underline = -1; // index in text, or -1
};

PrefixedText ProcessPrefixes(const QString& caption);

// A caption as one line for an accessible name: prefixes worked out, line
// breaks and TABs turned into single spaces.
QString AccessibleCaption(const QString& caption, bool processPrefixes);

} // namespace talvenik
