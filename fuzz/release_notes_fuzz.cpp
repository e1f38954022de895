// SPDX-License-Identifier: MIT
// Fuzzes the about box's release-notes bytes. Whatever the file holds and
// whatever size it claims, the reader never returns more than 2047 bytes, and
// what it returns is exactly what the about box must show:
//   - a prefix of the bytes read, with no NUL in it;
//   - ended by the first NUL among the first 2047 bytes, when there is one;
//   - else all of those bytes, or all but the last when the file goes on and
//     that last byte opens a double-byte character;
//   - decodable from code page 932 into UTF-8 without a NUL appearing.
//
// Input: byte 0 says how the file's size relates to the bytes after it (the
// bytes read): 0 the same, 255 smaller, else larger by that many kilobytes.

#include "platform/cp932.h"
#include "reference/release_notes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "release_notes_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t sizeHint = data[0];
    const std::string_view head(reinterpret_cast<const char*>(data + 1), size - 1);
    std::uint64_t fileSize = head.size();
    if (sizeHint == 255)
        fileSize = head.size() / 2;
    else if (sizeHint != 0)
        fileSize += std::uint64_t{sizeHint} * 1024;

    const std::string notes = talvenik::ReleaseNotesBytes(head, fileSize);

    if (notes.size() > talvenik::kReleaseNotesMaxBytes)
        Fail("more than 2047 bytes");
    if (notes.find('\0') != std::string::npos)
        Fail("a NUL in the text");
    if (head.substr(0, notes.size()) != notes)
        Fail("not a prefix of the bytes read");

    const std::string_view counted = head.substr(0, talvenik::kReleaseNotesMaxBytes);
    const std::size_t nul = counted.find('\0');
    if (nul != std::string_view::npos) {
        if (notes.size() != nul)
            Fail("the text does not end at the first NUL");
    } else if (notes.size() != counted.size()) {
        const bool goesOn = head.size() > counted.size() || fileSize > counted.size();
        if (!goesOn)
            Fail("bytes dropped from a file that ends there");
        if (notes.size() + 1 != counted.size())
            Fail("more than one byte dropped at the cut");
        if (!talvenik::IsCp932LeadByte(static_cast<unsigned char>(counted.back())))
            Fail("a byte dropped that opens no double-byte character");
    }

    const std::string text = talvenik::DecodeCp932(notes);
    if (text.find('\0') != std::string::npos)
        Fail("decoding made a NUL");
    return 0;
}
