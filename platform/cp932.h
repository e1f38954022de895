// SPDX-License-Identifier: MIT
#pragma once

// The program's texts live in UTF-8 inside the program and in code page 932
// at its edges: the name field's bytes, TALVENIK.INI and about.txt. Code page
// 932 is Shift-JIS with NEC's and IBM's extra rows (circled numbers, Roman
// numerals, more kanji), a few codes read otherwise (0x8160 is the full-width
// tilde, not the wave dash), and one form for each character that two rows
// hold (纊 is written 0xFA5C, not 0xED40; ∵ 0x81E6, not 0x879A). A name's
// bytes decide its section ID, so every part of the program must make the
// same choices: all conversion goes through iconv's "CP932", whose table
// makes them, and none through a table of the program's own.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talvenik {

struct Cp932Encoding {
    std::string bytes;                   // the CP932 bytes (empty when it failed)
    std::optional<char32_t> unencodable; // first character CP932 cannot hold
    std::size_t errorOffset = 0;         // its byte offset in the UTF-8 input

    bool ok() const { return !unencodable.has_value(); }
};

// Encodes UTF-8 text. Never substitutes: the first character that CP932 cannot
// hold is reported instead. Malformed UTF-8 reports U+FFFD at its offset.
Cp932Encoding EncodeCp932(std::string_view utf8);

// Decodes CP932 bytes into UTF-8. Never fails: a byte that starts no valid
// character becomes U+FFFD and decoding goes on with the next byte.
std::string DecodeCp932(std::string_view cp932);

// True when the byte opens a double-byte character (lead byte 0x81..0x9F or
// 0xE0..0xFC).
constexpr bool IsCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The longest prefix of at most maxBytes bytes that does not end in the middle
// of a double-byte character.
std::size_t Cp932PrefixLength(std::string_view cp932, std::size_t maxBytes);

// How many bytes UTF-8 text takes in CP932. A character without a CP932 form
// counts one byte, as the '?' it would be replaced with; so does a sequence
// that is no UTF-8.
std::size_t Cp932Length(std::string_view utf8);

// "U+1F600" style name of a code point, for messages.
std::string CodePointName(char32_t cp);

} // namespace talvenik
