// SPDX-License-Identifier: MIT
#include "cp932.h"

#include <gtest/gtest.h>

using talvenik::DecodeCp932;
using talvenik::EncodeCp932;

TEST(Cp932, EncodesAsciiKanaAndKanji) {
    struct Case {
        const char* utf8;
        std::string cp932;
    } cases[] = {
        {"Alice", "Alice"},
        {"ア", "\x83\x41"},
        {"ソ", "\x83\x5C"},
        {"Ｒ", "\x82\x71"},
        {"あ", "\x82\xA0"},
        {"ｱ", "\xB1"},
        {"　", "\x81\x40"},
        {"■", "\x81\xA1"},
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

TEST(Cp932, DecodingReplacesBadBytesAndKeepsGoing) {
    // 0x81 0x20: lead byte with an impossible trail; 0xFF: no character;
    // a lone lead byte at the end: cut off.
    EXPECT_EQ(DecodeCp932("a\x81 b"), "a\xEF\xBF\xBD b");
    EXPECT_EQ(DecodeCp932("\xFF" "A"), "\xEF\xBF\xBD" "A");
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
