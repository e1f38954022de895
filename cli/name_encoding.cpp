// SPDX-License-Identifier: MIT
#include "cli/name_encoding.h"

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/line_reader.h"

#include "platform/cp932.h"

namespace talvenik::cli {

std::string LinePrefix(std::size_t lineNumber) {
    return lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " : std::string();
}

void ReportUnencodableName(std::string_view utf8, const Cp932Encoding& failure,
                           std::size_t lineNumber) {
    std::string message = LinePrefix(lineNumber);
    // A failure without a recorded character is treated like U+FFFD, so the bytes at the error
    // offset decide which message is given.
    const char32_t character = failure.unencodable.value_or(U'\uFFFD');
    // The codec reports malformed UTF-8 as U+FFFD; say what really happened.
    const bool malformed =
        character == U'\uFFFD' && utf8.substr(failure.errorOffset, 3) != "\xEF\xBF\xBD";
    // A name that truly contains U+FFFD has EF BF BD at the offset and takes the other branch. The
    // offset counts from 0 and the message from 1, so a bad first byte is reported as byte 1.
    if (malformed) {
        message.append("the name is not valid UTF-8 at byte ")
            .append(std::to_string(failure.errorOffset + 1));
    } else {
        message.append("\"").append(utf8).append(
            "\" cannot be written in code page 932: it holds ");
        message.append(CodePointName(character));
    }
    PrintError(message);
}

void ReportLongLine(std::size_t lineNumber) {
    // The message spells the limit out as text, so changing the constant stops the build here
    // until the wording is changed too.
    static_assert(kMaxLineLength == std::size_t{1} << 20, "the message names the limit");
    PrintError("line " + std::to_string(lineNumber) + " is longer than 1 MiB");
}

bool FitsOnALine(std::string_view utf8, std::size_t lineNumber) {
    if (utf8.find_first_of("\t\r\n") == std::string_view::npos)
        return true;
    PrintError(LinePrefix(lineNumber)
                   .append("\"")
                   .append(utf8)
                   .append("\" holds a TAB, CR or LF, which plain output cannot show; use --json"));
    return false;
}

std::optional<std::string> EncodeName(std::string_view utf8, std::size_t lineNumber) {
    Cp932Encoding encoded = EncodeCp932(utf8);
    if (!encoded.ok()) {
        ReportUnencodableName(utf8, encoded, lineNumber);
        return std::nullopt;
    }
    // The move is explicit because a member of a local object is not moved implicitly on return;
    // without it the bytes would be copied.
    return std::move(encoded.bytes);
}

// Leaves the line number at its default of 0, so an error message carries no line prefix.
std::optional<std::string> EncodeName(const QString& name) {
    return EncodeName(ArgumentBytes(name));
}

} // namespace talvenik::cli
