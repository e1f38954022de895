// SPDX-License-Identifier: MIT
#include "section_id/section_id.h"

#include <gtest/gtest.h>

#include <string>

using namespace talvenik;

namespace {

// Checks how a character name in CP932 bytes becomes a section id. NameByteValue gives each byte a
// value, DeriveSectionId adds these up, and the last decimal digit of the sum picks the id. The
// worked examples check both steps, and later tests cover bytes that add nothing, an empty name
// and long sums. The last test checks the conversions between digit, id and display name that the
// others rely on.
struct Example {
    const char* label;
    std::string bytes; // CP932
    // The sum before it is cut to its last digit, so a wrong byte value shows even where the digit
    // happens to come out right.
    int sum;
    SectionId id;
};

// Names written as bytes, so the test does not lean on the codec.
const Example kExamples[] = {
    {"A", "A", 5, SectionId::PINKAL},
    {"Alice", "Alice", 28, SectionId::YELLOWBOZE},
    {"alice", "alice", 30, SectionId::VIRIDIA},
    {"A, space, B", "A B", 13, SectionId::BLUEFULL},
    {"R2D2", "R2D2", 10, SectionId::VIRIDIA},
    {"twelve Z", std::string(12, 'Z'), 0, SectionId::VIRIDIA},
    {"twelve w", std::string(12, 'w'), 108, SectionId::YELLOWBOZE},
    {"full-width katakana a", "\x83\x41", 5, SectionId::PINKAL},
    {"full-width katakana so", "\x83\x5C", 2, SectionId::SKYLY},
    {"full-width R", "\x82\x71", 3, SectionId::BLUEFULL},
    {"hiragana a", "\x82\xA0", 0, SectionId::VIRIDIA},
    {"half-width katakana a", "\xB1", 0, SectionId::VIRIDIA},
};

} // namespace

// "Alice" adds 5 + 8 + 5 + 9 + 1 = 28, and the 8 gives YELLOWBOZE.
TEST(DeriveSectionId, WorkedExamples) {
    for (const Example& e : kExamples) {
        int sum = 0;
        // The cast keeps bytes from 0x80 up out of the negative range where char is signed.
        for (char c : e.bytes)
            sum += NameByteValue(static_cast<unsigned char>(c));
        EXPECT_EQ(sum, e.sum) << e.label;
        EXPECT_EQ(DeriveSectionId(e.bytes), e.id) << e.label;
    }
}

TEST(NameByteValue, PrintableAsciiAddsItsCodeModTenAndNothingElseAdds) {
    EXPECT_EQ(NameByteValue(' '), 2);
    EXPECT_EQ(NameByteValue('A'), 5);
    EXPECT_EQ(NameByteValue('0'), 8);
    EXPECT_EQ(NameByteValue('~'), 6);
    // The counter is an int because an unsigned char would wrap at 255 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        const int expected = (b >= 0x20 && b <= 0x7E) ? b % 10 : 0;
        EXPECT_EQ(NameByteValue(static_cast<unsigned char>(b)), expected) << "byte " << b;
    }
}

// If they counted by code modulo ten, the tab would add 9 and give 37, ORAN, and 0x7F would add 7
// and give 35, PINKAL.
TEST(DeriveSectionId, TabAndDeleteLeaveTheIdAlone) {
    EXPECT_EQ(DeriveSectionId("Alice\t"), SectionId::YELLOWBOZE);
    EXPECT_EQ(DeriveSectionId("Alice\x7F"), SectionId::YELLOWBOZE);
}

TEST(DeriveSectionId, EmptyNameSumsToZero) {
    EXPECT_EQ(DeriveSectionId(""), SectionId::VIRIDIA);
}

TEST(DeriveSectionId, OnlyTheLastDigitOfALongSumCounts) {
    // 1000 x 'w' sums to 9000, 1001 to 9009.
    EXPECT_EQ(DeriveSectionId(std::string(1000, 'w')), SectionId::VIRIDIA);
    // The 9 at the end of 9009 gives WHITILL, and the 0 of 9000 VIRIDIA.
    EXPECT_EQ(DeriveSectionId(std::string(1001, 'w')), SectionId::WHITILL);
}

TEST(DeriveSectionId, HiraganaAndHalfWidthKatakanaAlwaysGiveViridia) {
    // Every hiragana trail byte is 0x9F..0xF1, every half-width katakana byte
    // 0xA1..0xDF: none falls into the printable ASCII range.
    std::string hiragana;
    for (int trail = 0x9F; trail <= 0xF1; ++trail) {
        // The lead byte 0x82 lies above 0x7E, so it adds nothing either.
        hiragana += '\x82';
        hiragana += static_cast<char>(trail);
    }
    EXPECT_EQ(DeriveSectionId(hiragana), SectionId::VIRIDIA);
    std::string kana;
    for (int b = 0xA1; b <= 0xDF; ++b)
        kana += static_cast<char>(b);
    EXPECT_EQ(DeriveSectionId(kana), SectionId::VIRIDIA);
}

TEST(SectionIdName, DisplayNamesByDigitAndBack) {
    const char* names[] = {"VIRIDIA", "GREENNILL", "SKYLY", "BLUEFULL",   "PURPLENUM",
                           "PINKAL",  "REDRIA",    "ORAN",  "YELLOWBOZE", "WHITILL"};
    for (int digit = 0; digit < kSectionIdCount; ++digit) {
        const auto id = SectionIdFromDigit(digit);
        // Must hold before the optional is dereferenced below.
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(SectionIdDigit(*id), digit);
        EXPECT_EQ(SectionIdName(*id), names[digit]);
        EXPECT_EQ(SectionIdFromName(names[digit]), id);
    }
    EXPECT_EQ(SectionIdFromDigit(10), std::nullopt);
    EXPECT_EQ(SectionIdFromDigit(-1), std::nullopt);
    // Names match by exact case, and an unknown or empty name gives no id instead of a fallback.
    EXPECT_EQ(SectionIdFromName("viridia"), std::nullopt);
    EXPECT_EQ(SectionIdFromName("default"), std::nullopt);
    EXPECT_EQ(SectionIdFromName(""), std::nullopt);
}
