// SPDX-License-Identifier: MIT
#include "reference/release_notes.h"

#include "platform/cp932.h"

#include <algorithm>

namespace talvenik {

std::string ReleaseNotesBytes(std::string_view head, std::uint64_t fileSize) {
    std::string_view kept = head.substr(0, std::min(head.size(), kReleaseNotesMaxBytes));
    if (const std::size_t nul = kept.find('\0'); nul != std::string_view::npos)
        return std::string(kept.substr(0, nul));
    // A file that ends where the bytes end keeps even a lone lead byte at its
    // end: that is the file's own fault and shows as a replacement character.
    const bool cut = head.size() > kept.size() || fileSize > kept.size();
    if (cut)
        kept = kept.substr(0, Cp932PrefixLength(kept, kept.size()));
    return std::string(kept);
}

} // namespace talvenik
