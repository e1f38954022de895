// SPDX-License-Identifier: MIT
#include "platform/text_cp932.h"

#include "platform/cp932.h"

#include <string>
#include <string_view>

namespace talvenik {

namespace {

// Where a surrogate stands alone: Qt writes one to UTF-8 as '?', which
// CP932 would take as it stands; so they are caught before. -1 for none.
qsizetype LoneSurrogateFrom(const QString& text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return i;
    }
    return -1;
}

} // namespace

std::optional<QByteArray> ToCp932(const QString& text) {
    if (LoneSurrogateFrom(text, 0) >= 0)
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

std::string ToUtf8(const QString& text) {
    qsizetype lone = LoneSurrogateFrom(text, 0);
    if (lone < 0)
        return text.toStdString();
    QString replaced = text;
    for (; lone >= 0; lone = LoneSurrogateFrom(replaced, lone + 1))
        replaced[lone] = QChar::ReplacementCharacter;
    return replaced.toStdString();
}

qsizetype Cp932ByteCount(const QString& text) {
    return static_cast<qsizetype>(Cp932Length(text.toStdString()));
}

} // namespace talvenik
