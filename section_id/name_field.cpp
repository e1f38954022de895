// SPDX-License-Identifier: MIT
#include "section_id/name_field.h"

#include "platform/cp932.h"

#include <algorithm>

namespace talvenik {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The start of the last UTF-8 character of a text that is not empty.
std::size_t LastCharacterStart(std::string_view text) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

} // namespace

CaseToggled ToggleNameCase(std::string_view name, int caseFlag) {
    if (name.empty())
        return {std::string(), caseFlag};
    const bool upper = caseFlag == kCaseFlagUpper;
    return {WithAsciiCase(name, upper), upper ? kCaseFlagLower : kCaseFlagUpper};
}

std::string WithAsciiCase(std::string_view text, bool upper) {
    // No byte of a longer UTF-8 sequence is below 0x80, so only real ASCII
    // letters match.
    std::string changed(text);
    for (char& c : changed) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return changed;
}

std::string RestoredNameText(std::string_view storedBytes) {
    const std::string_view whole =
        storedBytes.substr(0, Cp932PrefixLength(storedBytes, kNameFieldByteLimit));
    // Bytes that are no CP932 character decode as U+FFFD, which no CP932
    // character is: each of them goes.
    std::string text = DecodeCp932(whole);
    for (std::size_t at = text.find(kReplacement); at != std::string::npos;
         at = text.find(kReplacement, at))
        text.erase(at, kReplacement.size());
    // A character can come back wider than it was stored; it still must fit.
    while (Cp932Length(text) > kNameFieldByteLimit)
        text.erase(LastCharacterStart(text));
    return text;
}

std::string NameFieldBytes(std::string_view text) {
    std::string bytes;
    std::string_view rest = text;
    while (!rest.empty()) {
        Cp932Encoding encoded = EncodeCp932(rest);
        if (encoded.ok())
            return bytes + encoded.bytes;
        const std::size_t bad = std::min(encoded.errorOffset, rest.size());
        bytes += EncodeCp932(rest.substr(0, bad)).bytes;
        // The whole UTF-8 sequence of the character that CP932 cannot hold.
        std::size_t next = bad + 1;
        while (next < rest.size() && (static_cast<unsigned char>(rest[next]) & 0xC0) == 0x80)
            ++next;
        rest.remove_prefix(next);
    }
    return bytes;
}

} // namespace talvenik
