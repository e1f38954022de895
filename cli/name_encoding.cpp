// SPDX-License-Identifier: MIT
#include "name_encoding.h"

#include "command_line.h"

#include "cp932.h"

namespace talvenik::cli {

void ReportUnencodableName(std::string_view utf8, char32_t character, std::size_t lineNumber) {
    std::string message;
    if (lineNumber > 0)
        message.append("line ").append(std::to_string(lineNumber)).append(": ");
    message.append("\"").append(utf8).append("\" cannot be written in code page 932: it holds ");
    message.append(CodePointName(character));
    PrintError(message);
}

std::optional<std::string> EncodeName(std::string_view utf8, std::size_t lineNumber) {
    Cp932Encoding encoded = EncodeCp932(utf8);
    if (!encoded.ok()) {
        ReportUnencodableName(utf8, *encoded.unencodable, lineNumber);
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

std::optional<std::string> EncodeName(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    return EncodeName(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace talvenik::cli
