// SPDX-License-Identifier: MIT
#include "platform/text_cp932.h"

#include "platform/cp932.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace talvenik {

namespace {

// Qt writes a lone surrogate to UTF-8 as '?', which CP932 would take as it
// stands; so they are caught before.
bool HasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

std::optional<QByteArray> ToCp932(const QString& text) {
    if (HasLoneSurrogate(text))
        return std::nullopt;
    const std::string utf8 = text.toStdString();
    Cp932Encoding encoded = EncodeCp932(utf8);
    if (!encoded.ok())
        return std::nullopt;
    return QByteArray(encoded.bytes.data(), static_cast<qsizetype>(encoded.bytes.size()));
}

QString FromCp932(QByteArrayView bytes) {
    const std::string utf8 = DecodeCp932(View(bytes));
    return QString::fromStdString(utf8);
}

qsizetype Cp932ByteCount(const QString& text) {
    const std::string utf8 = text.toStdString();
    std::string_view rest = utf8;
    qsizetype count = 0;
    while (!rest.empty()) {
        const Cp932Encoding encoded = EncodeCp932(rest);
        if (encoded.ok())
            return count + static_cast<qsizetype>(encoded.bytes.size());
        const std::size_t bad = std::min(encoded.errorOffset, rest.size());
        count += static_cast<qsizetype>(EncodeCp932(rest.substr(0, bad)).bytes.size()) + 1;
        // Skip the whole UTF-8 sequence of the character that has no CP932 form.
        std::size_t next = bad + 1;
        while (next < rest.size() && (static_cast<unsigned char>(rest[next]) & 0xC0) == 0x80)
            ++next;
        rest.remove_prefix(next);
    }
    return count;
}

} // namespace talvenik
