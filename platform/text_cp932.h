// SPDX-License-Identifier: MIT
#pragma once

// Code page 932 for Qt strings: the windows hold QString, the program's texts
// are CP932 at its edges (the name field's bytes, TALVENIK.INI, about.txt).
// Both directions go through the codec in cp932.h. Qt Core only, so that
// the settings file and talvenik-cli share these conversions with the windows.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace talvenik {

// The CP932 bytes of the text, or nothing when a character has no CP932 form.
std::optional<QByteArray> ToCp932(const QString& text);

// The text of CP932 bytes. Never fails: a byte that starts no character
// becomes U+FFFD.
QString FromCp932(QByteArrayView bytes);

// A text constant of the program (UTF-8 in the sources) as a QString.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text as UTF-8 for the window-free code. A lone surrogate, which Qt
// would write as '?', a character CP932 holds, becomes U+FFFD, which it does
// not hold either.
std::string ToUtf8(const QString& text);

// Bytes held by Qt, as the window-free code takes them. Only a view: the
// bytes must outlive it.
inline std::string_view View(QByteArrayView bytes) {
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

// How many bytes the text takes in CP932. A character without a CP932 form
// counts one byte, as the '?' it would be replaced with.
qsizetype Cp932ByteCount(const QString& text);

} // namespace talvenik
