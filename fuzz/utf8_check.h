// SPDX-License-Identifier: MIT
#pragma once

// A strict UTF-8 reader of its own for the fuzzers, to hold the codec's
// answers against: no overlong forms, no surrogates, nothing past U+10FFFF.

#include <cstddef>
#include <string_view>

namespace fuzz_check {

// One character at the start of s: its length, with its code point in cp, or
// 0 when the bytes there are malformed.
inline std::size_t Utf8CharAt(std::string_view s, char32_t& cp) {
    if (s.empty())
        return 0;
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

inline bool IsValidUtf8(std::string_view s) {
    while (!s.empty()) {
        char32_t cp = 0;
        const std::size_t len = Utf8CharAt(s, cp);
        if (len == 0)
            return false;
        s.remove_prefix(len);
    }
    return true;
}

} // namespace fuzz_check
