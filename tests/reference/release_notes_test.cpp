// SPDX-License-Identifier: MIT
#include "reference/release_notes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using talvenik::kReleaseNotesMaxBytes;
using talvenik::ReleaseNotesBytes;

using namespace std::string_literals;

const std::string kHiragana = "\x82\xa0"; // "あ" in code page 932

struct Case {
    const char* name;
    std::string head;   // the bytes read from the start of the file
    std::uint64_t size; // the file's size
    std::string expected;
};

std::string As(std::size_t n) {
    return std::string(n, 'a');
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ReleaseNotesBytesTest : public testing::TestWithParam<Case> {};

TEST_P(ReleaseNotesBytesTest, KeepsWhatTheNotesShow) {
    const Case& c = GetParam();
    const std::string got = ReleaseNotesBytes(c.head, c.size);
    EXPECT_EQ(got.size(), c.expected.size());
    EXPECT_EQ(got, c.expected);
    EXPECT_LE(got.size(), kReleaseNotesMaxBytes);
    EXPECT_EQ(got.find('\0'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseNotesBytesTest,
    testing::Values(
        Case{"empty", "", 0, ""}, Case{"plain", "0.4a\r\n", 6, "0.4a\r\n"},
        Case{"lf_and_lone_cr_untouched", "a\nb\rc\r\n", 7, "a\nb\rc\r\n"},
        Case{"nul_ends_the_text", "abc\0def"s, 7, "abc"}, Case{"nul_first", "\0abc"s, 4, ""},
        Case{"nul_after_a_lead_byte_keeps_it", "ab\x82\0xyz"s, 7, "ab\x82"},
        Case{"exactly_2047", As(2047), 2047, As(2047)},
        Case{"longer_head_is_cut", As(3000), 3000, As(2047)},
        Case{"file_goes_on_beyond_the_head", As(2047), 5'000'000, As(2047)},
        Case{"nul_beyond_2047_does_not_count", As(2100) + "\0"s, 2101, As(2047)},
        Case{"nul_at_2047_is_beyond", As(2047) + "\0"s, 2048, As(2047)},
        Case{"cut_inside_a_double_byte_character", As(2046) + kHiragana + "b", 2049, As(2046)},
        Case{"cut_after_a_double_byte_character", As(2045) + kHiragana + "b", 2048,
             As(2045) + kHiragana},
        Case{"cut_after_double_bytes_only",
             [] {
                 std::string s;
                 while (s.size() < 2100)
                     s += kHiragana;
                 return s;
             }(),
             2100,
             [] {
                 std::string s;
                 while (s.size() + 2 <= 2047)
                     s += kHiragana;
                 return s;
             }()},
        // A file that ends on a lead byte is the file's own fault: kept, and
        // shown as a replacement character.
        Case{"lone_lead_byte_at_the_end_of_the_file", As(2046) + "\x82", 2047, As(2046) + "\x82"},
        Case{"lone_lead_byte_in_a_short_file", "ab\x82", 3, "ab\x82"},
        Case{"invalid_bytes_stay", "a\x80\xa0\xfd\xff" + kHiragana, 7,
             "a\x80\xa0\xfd\xff" + kHiragana},
        // The file's size may say less than was read (it shrank): the bytes
        // read still count up to the limit.
        Case{"size_smaller_than_the_head", "abc", 0, "abc"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
