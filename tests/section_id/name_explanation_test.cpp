// SPDX-License-Identifier: MIT
#include "section_id/name_explanation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace talvenik;

namespace {

// Checks ExplainName, which splits a CP932 name into characters with a value and a byte offset
// each, against a table of known names and against DeriveSectionId. The table test compares
// characters, sum and ID row by row; the two-byte test needs no table, since it rebuilds each name
// from its characters. The last test pins the character length for lead bytes, single bytes and
// the end of the name.
struct Case {
    const char* label;
    std::string bytes; // CP932
    std::vector<std::string> characters;
    // One value per entry of characters. In these rows a printable ASCII byte gives the last digit
    // of its code, so 'l', 108, gives 8; a double-byte character goes by its trail byte, so 0x83
    // 0x5C gives 2 from 92. The rest give 0.
    std::vector<int> values;
    int sum;
    SectionId id;
};

const Case kCases[] = {
    {"Alice", "Alice", {"A", "l", "i", "c", "e"}, {5, 8, 5, 9, 1}, 28, SectionId::YELLOWBOZE},
    {"two katakana", "\x83\x41\x83\x5C", {"\x83\x41", "\x83\x5C"}, {5, 2}, 7, SectionId::ORAN},
    // Hiragana, a half-width katakana and a letter: offsets 0, 2, 3.
    {"mixed widths", "\x82\xA0\xB1R", {"\x82\xA0", "\xB1", "R"}, {0, 0, 2}, 2, SectionId::SKYLY},
    // The trail byte 0x71 is the code of 'q', but it belongs to the full-width R.
    {"full-width R", "\x82\x71", {"\x82\x71"}, {3}, 3, SectionId::BLUEFULL},
    {"lone lead byte at the end", "A\x83", {"A", "\x83"}, {5, 0}, 5, SectionId::PINKAL},
    {"tab and DEL", "\tZ\x7F", {"\t", "Z", "\x7F"}, {0, 0, 0}, 0, SectionId::VIRIDIA},
    {"twelve w", std::string(12, 'w'), std::vector<std::string>(12, "w"), std::vector<int>(12, 9),
     108, SectionId::YELLOWBOZE},
    {"empty", "", {}, {}, 0, SectionId::VIRIDIA},
};

} // namespace

TEST(ExplainName, CharactersValuesSumAndId) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        const NameExplanation e = ExplainName(c.bytes);
        // Stops here on a mismatch, because the loop below uses the same index for the expected
        // characters and values.
        ASSERT_EQ(e.characters.size(), c.characters.size());
        std::size_t offset = 0;
        for (std::size_t i = 0; i < e.characters.size(); ++i) {
            EXPECT_EQ(e.characters[i].bytes, c.characters[i]) << i;
            EXPECT_EQ(e.characters[i].value, c.values[i]) << i;
            EXPECT_EQ(e.characters[i].offset, offset) << i;
            offset += e.characters[i].bytes.size();
        }
        EXPECT_EQ(e.sum, c.sum);
        EXPECT_EQ(e.sectionId, c.id);
        EXPECT_EQ(e.sectionId, DeriveSectionId(c.bytes));
    }
}

TEST(ExplainName, AgreesWithTheDerivationForEveryTwoBytes) {
    // Every pair of bytes: the characters put the name back together and
    // their values add up to the ID the derivation gives.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // The braces build a string of exactly two bytes, so a zero byte is kept as part of
            // the name.
            const std::string name{static_cast<char>(a), static_cast<char>(b)};
            const NameExplanation e = ExplainName(name);
            std::string joined;
            std::int64_t sum = 0;
            for (const auto& c : e.characters) {
                joined += c.bytes;
                sum += c.value;
            }
            ASSERT_EQ(joined, name) << a << " " << b;
            ASSERT_EQ(sum, e.sum) << a << " " << b;
            ASSERT_EQ(e.sectionId, DeriveSectionId(name)) << a << " " << b;
        }
    }
}

TEST(Cp932CharacterLength, LeadBytesTakeTheNextByte) {
    EXPECT_EQ(Cp932CharacterLength("\x83\x41x", 0), 2u);
    EXPECT_EQ(Cp932CharacterLength("\x83\x41x", 2), 1u);
    EXPECT_EQ(Cp932CharacterLength("\xE0\x40", 0), 2u);
    EXPECT_EQ(Cp932CharacterLength("\xFC\x40", 0), 2u);
    EXPECT_EQ(Cp932CharacterLength("\xA0\x40", 0), 1u); // not a lead byte
    EXPECT_EQ(Cp932CharacterLength("\xDF\x40", 0), 1u); // half-width katakana
    EXPECT_EQ(Cp932CharacterLength("\x83", 0), 1u);
    // An offset equal to the size gives 0, not 1: there is no byte left.
    EXPECT_EQ(Cp932CharacterLength("ab", 2), 0u);
}
