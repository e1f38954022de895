// SPDX-License-Identifier: MIT
// Fuzzes the settings text: any file bytes, any value. No value read holds
// NUL, a value that is written reads back as itself, and every line the write
// does not concern stays byte for byte.
//
// Input: byte 0 picks the section and key, byte 1 is the value's length, the
// value follows, and the rest is the file.

#include "settings/profile_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "profile_text_fuzz: %s\n", what);
    std::abort();
}

// Lines with their line ends, so that joining them gives the file again.
std::vector<std::string_view> Lines(std::string_view file) {
    std::vector<std::string_view> lines;
    while (!file.empty()) {
        const std::size_t lf = file.find('\n');
        const std::size_t n = lf == std::string_view::npos ? file.size() : lf + 1;
        lines.push_back(file.substr(0, n));
        file.remove_prefix(n);
    }
    return lines;
}

std::string_view LineEnd(std::string_view line) {
    if (line.ends_with("\r\n"))
        return line.substr(line.size() - 2);
    if (line.ends_with('\n'))
        return line.substr(line.size() - 1);
    return {};
}

bool IsAddedLine(std::string_view line, std::string_view section, std::string_view key) {
    if (!line.ends_with("\r\n"))
        return false;
    const std::string_view text = line.substr(0, line.size() - 2);
    const std::string header = "[" + std::string(section) + "]";
    return text == header || (text.starts_with(key) && text.substr(key.size()).starts_with('='));
}

// The write may replace one line (which keeps its line end), or add a key
// line, perhaps with its section header, perhaps after giving the old last
// line the line end it lacked. Nothing else may differ.
void CheckOnlyItsLinesChanged(std::string_view before, std::string_view after,
                              std::string_view section, std::string_view key) {
    // A byte-order mark is no part of the first line: it stays in front of
    // whatever the first line becomes.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (before.starts_with(kMark)) {
        if (!after.starts_with(kMark))
            Fail("the byte-order mark was lost");
        before.remove_prefix(kMark.size());
        after.remove_prefix(kMark.size());
    }
    const std::vector<std::string_view> oldLines = Lines(before);
    const std::vector<std::string_view> newLines = Lines(after);
    std::size_t prefix = 0;
    while (prefix < oldLines.size() && prefix < newLines.size() &&
           oldLines[prefix] == newLines[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < oldLines.size() - prefix && suffix < newLines.size() - prefix &&
           oldLines[oldLines.size() - 1 - suffix] == newLines[newLines.size() - 1 - suffix])
        ++suffix;
    const std::size_t oldChanged = oldLines.size() - prefix - suffix;
    const std::size_t newChanged = newLines.size() - prefix - suffix;
    if (oldChanged == 0 && newChanged == 0)
        return;
    if (oldChanged > 1)
        Fail("more than one old line changed");
    if (newChanged == 0 || newChanged > 3)
        Fail("wrong number of new lines");

    std::size_t first = prefix;
    if (oldChanged == 1) {
        const std::string_view oldLine = oldLines[prefix];
        const std::string_view newLine = newLines[prefix];
        if (LineEnd(oldLine).empty() && newLine.size() == oldLine.size() + 2 &&
            newLine.starts_with(oldLine) && newLine.ends_with("\r\n")) {
            // The old last line got its line end before the added lines.
            if (prefix + suffix + 1 != oldLines.size() || suffix != 0)
                Fail("a line end was added to a line that is not the last");
        } else {
            if (newChanged != 1)
                Fail("a replaced line became several");
            if (LineEnd(oldLine) != LineEnd(newLine))
                Fail("a replaced line lost its own line end");
            const std::string_view text =
                newLine.substr(0, newLine.size() - LineEnd(newLine).size());
            if (!text.starts_with(key) || !text.substr(key.size()).starts_with('='))
                Fail("a replaced line is not the key's line");
            return;
        }
        ++first;
    }
    for (std::size_t i = first; i < prefix + newChanged; ++i)
        if (!IsAddedLine(newLines[i], section, key))
            Fail("an added line is neither the key line nor its header");
}

constexpr std::string_view kSections[] = {"TALVENIK", "talvenik", "OTHER", "\x81]"};
constexpr std::string_view kKeys[] = {"NAME", "TIMERLOOP", "name", "A"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::string_view section = kSections[data[0] & 3];
    const std::string_view key = kKeys[(data[0] >> 2) & 3];
    const std::size_t valueSize = std::min<std::size_t>(data[1], size - 2);
    const std::string_view value(reinterpret_cast<const char*>(data + 2), valueSize);
    const std::string_view file(reinterpret_cast<const char*>(data + 2 + valueSize),
                                size - 2 - valueSize);

    const std::optional<std::string> before = talvenik::ReadProfileValue(file, section, key);
    // A value ends at its first NUL, so none is ever read.
    if (before && before->find('\0') != std::string::npos)
        Fail("a value read holds NUL");
    (void)talvenik::ParseProfileInt(before, 7);

    const std::optional<std::string> after = talvenik::WriteProfileValue(file, section, key, value);
    if (!after) {
        if (value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos)
            Fail("a storable value was refused");
        return 0;
    }
    if (talvenik::ReadProfileValue(*after, section, key) != value)
        Fail("the value written does not read back");
    CheckOnlyItsLinesChanged(file, *after, section, key);
    if (talvenik::WriteProfileValue(*after, section, key, value) != after)
        Fail("writing the same value again changed the file");

    // Numbers go through the same road: what "%d" writes reads back.
    const auto number = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(valueSize) * 2654435761u ^ static_cast<std::uint32_t>(size));
    const std::optional<std::string> withNumber =
        talvenik::WriteProfileValue(file, section, key, talvenik::FormatProfileInt(number));
    if (!withNumber ||
        talvenik::ParseProfileInt(talvenik::ReadProfileValue(*withNumber, section, key), 0) !=
            static_cast<std::uint32_t>(number))
        Fail("a number written does not read back");
    return 0;
}
