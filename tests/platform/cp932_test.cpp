// SPDX-License-Identifier: MIT
#include "platform/cp932.h"

#include <gtest/gtest.h>

using talvenik::DecodeCp932;
using talvenik::EncodeCp932;

TEST(Cp932, EncodesAsciiKanaAndKanji) {
    struct Case {
        const char* utf8;
        std::string cp932;
    } cases[] = {
        {"Alice", "Alice"}, {"ア", "\x83\x41"}, {"ソ", "\x83\x5C"}, {"Ｒ", "\x82\x71"},
        {"あ", "\x82\xA0"}, {"ｱ", "\xB1"},      {"　", "\x81\x40"}, {"■", "\x81\xA1"},
        {"～", "\x81\x60"}, // the Windows mapping of the wave dash (U+FF5E)
        {"①", "\x87\x40"},  // an NEC extension, present in CP932 only
    };
    for (const auto& c : cases) {
        const auto enc = EncodeCp932(c.utf8);
        ASSERT_TRUE(enc.ok()) << c.utf8;
        EXPECT_EQ(enc.bytes, c.cp932) << c.utf8;
        EXPECT_EQ(DecodeCp932(c.cp932), c.utf8) << c.utf8;
    }
}

TEST(Cp932, EncodingReportsTheFirstCharacterItCannotHold) {
    const auto enc = EncodeCp932("ok\xF0\x9F\x98\x80 then \xC3\xA9");
    ASSERT_FALSE(enc.ok());
    EXPECT_EQ(*enc.unencodable, U'\U0001F600');
    EXPECT_EQ(enc.errorOffset, 2u);
    EXPECT_TRUE(enc.bytes.empty()) << "nothing may be substituted";
    EXPECT_EQ(talvenik::CodePointName(*enc.unencodable), "U+1F600");
}

// Found by fuzzing: these forms were reported as the code point their bits
// spell (U+0000, U+D800, U+110000), so talvenik-cli blamed a character where
// the input was not UTF-8 at all.
TEST(Cp932, EncodingReportsMalformedUtf8AsReplacementCharacter) {
    struct Case {
        std::string utf8;
        std::size_t offset;
    } cases[] = {
        {"\xC0\x80", 0},             // overlong NUL
        {"ab\xC1\xBF", 2},           // overlong DEL
        {"\xE0\x80\x80", 0},         // overlong in three bytes
        {"\xF0\x8F\xBF\xBF", 0},     // overlong in four bytes
        {"x\xED\xA0\x80", 1},        // a surrogate
        {"\xED\xBF\xBF", 0},         // the last surrogate
        {"\xF4\x90\x80\x80", 0},     // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0}, // five bytes
        {"ok\xE3\x82", 2},           // cut off at the end
        {"\x80", 0},                 // a lone continuation byte
    };
    for (const auto& c : cases) {
        const auto enc = EncodeCp932(c.utf8);
        ASSERT_FALSE(enc.ok()) << testing::PrintToString(c.utf8);
        EXPECT_EQ(*enc.unencodable, U'\uFFFD') << testing::PrintToString(c.utf8);
        EXPECT_EQ(enc.errorOffset, c.offset) << testing::PrintToString(c.utf8);
        EXPECT_TRUE(enc.bytes.empty());
    }
}

TEST(Cp932, DecodingReplacesBadBytesAndKeepsGoing) {
    // 0x81 0x20: lead byte with an impossible trail; 0xFF: no character;
    // a lone lead byte at the end: cut off.
    EXPECT_EQ(DecodeCp932("a\x81 b"), "a\xEF\xBF\xBD b");
    EXPECT_EQ(DecodeCp932("\xFF"
                          "A"),
              "\xEF\xBF\xBD"
              "A");
    EXPECT_EQ(DecodeCp932("\x83\x41\x83"), "ア\xEF\xBF\xBD");
}

TEST(Cp932, PrefixNeverSplitsADoubleByteCharacter) {
    const std::string a12 = "abcdefghijkl";
    EXPECT_EQ(talvenik::Cp932PrefixLength(a12, 12), 12u);
    EXPECT_EQ(talvenik::Cp932PrefixLength(a12 + "m", 12), 12u);
    // 11 ASCII bytes then a double-byte character straddling the cut
    EXPECT_EQ(talvenik::Cp932PrefixLength("abcdefghijk\x83\x41", 12), 11u);
    EXPECT_EQ(talvenik::Cp932PrefixLength("\x83\x41\x83\x41", 3), 2u);
    EXPECT_EQ(talvenik::Cp932PrefixLength("", 12), 0u);
}
