// SPDX-License-Identifier: MIT
// Arguments on a POSIX system: bytes, kept whole through lone surrogates.

#include "cli/arguments.h"

#include <QByteArray>

namespace talvenik::cli {
namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

// The length of the valid UTF-8 character at the start of bytes, or 0. Qt's
// own decoder is the judge: a character is valid when it decodes and encodes
// back to the same bytes (overlong forms and surrogates do not).
std::size_t ValidCharacterLength(std::string_view bytes) {
    for (std::size_t length = 1; length <= 4 && length <= bytes.size(); ++length) {
        const QByteArray chunk(bytes.data(), static_cast<qsizetype>(length));
        if (QString::fromUtf8(chunk).toUtf8() == chunk)
            return length;
    }
    return 0;
}

} // namespace

QString DecodeArgument(std::string_view bytes) {
    const QByteArray all(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text = QString::fromUtf8(all);
    if (text.toUtf8() == all)
        return text;
    text.clear();
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = ValidCharacterLength(bytes.substr(at));
        if (length > 0) {
            text += QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(length));
            at += length;
        } else {
            // Only a byte from 0x80 up can be out of place in UTF-8.
            text += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[at])));
            ++at;
        }
    }
    return text;
}

QStringList ProgramArguments(int argc, const char* const* argv) {
    // Qt has already put U+FFFD for every byte that is no valid UTF-8 in its
    // own list; these keep the bytes.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeArgument(argv[i]);
    return arguments;
}

std::string ArgumentBytes(const QString& argument) {
    std::string bytes;
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        const QByteArray utf8 = QStringView(argument).sliced(runStart, end - runStart).toUtf8();
        bytes.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    };
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const char16_t unit = argument[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < argument.size() &&
            argument[i + 1].isLowSurrogate()) {
            ++i; // a pair, not an escape
            continue;
        }
        if (unit < kFirstEscape || unit > kLastEscape)
            continue;
        flushRun(i);
        bytes += static_cast<char>(unit - 0xDC00);
        runStart = i + 1;
    }
    flushRun(argument.size());
    return bytes;
}

QString ArgumentText(const QString& argument) {
    const std::string bytes = ArgumentBytes(argument);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace talvenik::cli
