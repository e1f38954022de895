// SPDX-License-Identifier: MIT
#pragma once

// The byte rules of the about box's release notes, free of any window or file
// code so that they can be tested and fuzzed on their own. The about box reads
// the first bytes of "about.txt" and hands them here with the file's size.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvenik {

// The notes are read into a buffer of 2048 bytes that always keeps a
// terminating NUL, so no more than 2047 bytes of the file ever count.
inline constexpr std::size_t kReleaseNotesBufferSize = 2048;
inline constexpr std::size_t kReleaseNotesMaxBytes = kReleaseNotesBufferSize - 1;

// The code page 932 bytes the notes show, taken from `head`, the bytes read
// from the start of a file of `fileSize` bytes. Only the first
// kReleaseNotesMaxBytes of head count, and the text ends at the first NUL
// among them. When the file goes on beyond what counts and the cut falls
// inside a double-byte character, that half character is dropped. Line ends
// and every other byte stay as they are. The result is never longer than
// kReleaseNotesMaxBytes and holds no NUL.
std::string ReleaseNotesBytes(std::string_view head, std::uint64_t fileSize);

} // namespace talvenik
