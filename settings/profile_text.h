// SPDX-License-Identifier: MIT
#pragma once

// The text of TALVENIK.INI, bytes in and bytes out. Nothing here touches a
// file: the settings file layer reads the bytes, asks for a value or for the
// bytes of the updated file, and replaces the file with them.
//
// The file is a private-profile (INI) file in code page 932. These are the
// rules, read and write alike:
//
//  * Lines end at LF; a CR right before the LF belongs to the line end. A file
//    may lack the final line end. A UTF-8 byte-order mark at the very start is
//    skipped by the reader and kept by the writer.
//  * White space is space, TAB, VT, FF and CR. It is ignored at both ends of a
//    line, around the key and around "=".
//  * "[name]" is a section header; text after the "]" is ignored. A line whose
//    first non-blank character is ";" is a comment. "key=value" (the first "="
//    splits) is a key line of the section above it. Any other line (no "=",
//    an empty key, "[" without "]", garbage) is kept but means nothing, and so
//    is every line above the first header.
//  * Section and key names match ignoring the case of ASCII letters; the
//    second byte of a double-byte character is never folded. Only the first
//    header of a name counts (later ones with the same name are kept but
//    ignored), and within it the first line of a key wins.
//  * The value is the text after "=" up to the first NUL, if any, as the
//    system's own readers of these files end a text there; it is trimmed,
//    then one pair of matching quotes ('...' or "...") around it is removed.
//
// Writing replaces the first line of the key with "KEY=value" (the line keeps
// its own line end). A new key goes right after the last key line of its
// section (directly after the header when it has none), so blank lines and
// comments that precede the next section stay with it. A missing section is
// appended at the end of the file as "[SECTION]" followed by the key line.
// New lines end in CR LF; a last line without a line end gets CR LF before a
// line is added after it. Every other byte of the file stays as it was.
//
// A value with white space at either end, or with a matching quote at both
// ends, is written inside one pair of double quotes, so every value that can
// be written reads back unchanged. A value that holds CR, LF or NUL cannot be
// stored on one line (and NUL would end the value): the write is refused. So is a section or key
// name that would not read back as itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvenik {

// The value of key in section, or nullopt when the section or the key is absent.
std::optional<std::string> ReadProfileValue(std::string_view file, std::string_view section,
                                            std::string_view key);

// The bytes of the file after setting key in section to value, or nullopt when
// the value or a name cannot be stored (see above).
std::optional<std::string> WriteProfileValue(std::string_view file, std::string_view section,
                                             std::string_view key, std::string_view value);

// A value read as a number. nullopt (absent) or an empty value gives
// defaultValue. Otherwise: leading white space is skipped, then an optional
// "+" or "-", then the decimal digits up to the first other character
// ("42A" gives 42); no digit at all gives 0. The number is taken modulo 2^32
// and a "-" negates it modulo 2^32, so "-5" gives 4294967291, which is -5 again
// as an int: every value that FormatProfileInt writes reads back as itself,
// and an overlong number wraps instead of failing.
std::uint32_t ParseProfileInt(std::optional<std::string_view> value, std::int32_t defaultValue);

// value as signed decimal text, the form "%d" gives.
std::string FormatProfileInt(std::int32_t value);

} // namespace talvenik
