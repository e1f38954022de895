// SPDX-License-Identifier: MIT
#include "cli/message_text.h"

namespace talvenik::cli {
namespace {

// The length of the valid UTF-8 character that opens bytes, or 0; code gets
// its code point. Overlong forms, surrogates and code points past U+10FFFF
// are not valid.
std::size_t CharacterLength(std::string_view bytes, char32_t& code) {
    // The caller must pass at least one byte; EscapeForMessage's loop condition ensures it. The
    // cast matters where char is signed: bytes from 0x80 up would otherwise be negative and fail
    // the range tests below.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 0x03 and ends as (0x03 << 6) |
        // 0x29 = U+00E9.
        code = (code << 6) | (next & 0x3Fu);
    }
    // The lead byte alone cannot rule out every bad form: E0 80 80 decodes to 0, below its least
    // value 0x800, and F4 90 80 80 to 0x110000.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool IsControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void AppendHex(std::string& text, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    text.append("\\x");
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

} // namespace

std::string EscapeForMessage(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t code = 0;
        const std::size_t length = CharacterLength(bytes, code);
        if (length == 0 || IsControl(code)) {
            // An invalid byte is escaped and dropped alone, so decoding resumes at the very next
            // byte: E2 41 shows as \xE2 followed by A.
            for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i)
                AppendHex(text, static_cast<unsigned char>(bytes[i]));
            bytes.remove_prefix(length == 0 ? 1 : length);
            continue;
        }
        if (code == U'\\')
            text += '\\';
        text.append(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return text;
}

} // namespace talvenik::cli
