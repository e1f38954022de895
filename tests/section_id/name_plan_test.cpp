// SPDX-License-Identifier: MIT
#include "section_id/name_plan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

using namespace talvenik;
using ::testing::ElementsAre;

namespace {

// Tests PlanName, which proposes one-edit changes to a CP932 name that lead to a wanted section
// ID, or to each other ID when none is given. The main test runs sample names against every ID,
// derives the ID of each suggestion again with DeriveSectionId and hands it to ExpectIsItsEdit,
// which compares it with the original according to its edit kind. The later tests fix exact lists,
// their order and the limits set by twelve bytes, double-byte characters and an empty name.
std::vector<std::string> Names(const std::vector<NameSuggestion>& s) {
    std::vector<std::string> names;
    for (const auto& x : s)
        names.push_back(x.name);
    return names;
}

// 0x20 to 0x7E, so a space counts and DEL does not. A byte from 0x80 up fails whether char is
// signed or not: negative values lie below 0x20, unsigned ones above 0x7E.
bool IsPrintableAscii(char c) {
    return c >= 0x20 && c <= 0x7E;
}

// Names written as CP932 bytes.
const std::string kNames[] = {
    "Alice",
    "alice",
    "A",
    "R2D2",
    std::string(12, 'w'),
    "\x83\x41",                                         // one katakana
    "\x82\x71\x82\x71",                                 // two full-width R
    "\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41", // six katakana, 12 bytes
    "Ab\x82\xA0z9",
    "~~~~",
};

// Checks that a suggestion is the edit it claims to be.
void ExpectIsItsEdit(const std::string& original, const NameSuggestion& s) {
    const std::string& name = s.name;
    switch (s.edit) {
    case NameEdit::FlipCase:
        ASSERT_EQ(name.size(), original.size());
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (i == s.offset) {
                // Upper and lower case of an ASCII letter differ only in bit 0x20: 'l' is 0x6C and
                // 'L' 0x4C. The isalpha check is needed as well, since the same bit would turn '1'
                // into 0x11.
                EXPECT_EQ(name[i] ^ 0x20, original[i]);
                EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(name[i])));
            } else {
                EXPECT_EQ(name[i], original[i]) << i;
            }
        }
        break;
    case NameEdit::Append:
        ASSERT_EQ(name.size(), original.size() + 1);
        EXPECT_EQ(name.substr(0, original.size()), original);
        EXPECT_EQ(s.offset, original.size());
        EXPECT_TRUE(IsPrintableAscii(name.back()));
        break;
    case NameEdit::Replace: {
        ASSERT_LE(s.offset, original.size());
        EXPECT_EQ(name.substr(0, s.offset), original.substr(0, s.offset));
        EXPECT_TRUE(IsPrintableAscii(name[s.offset]));
        // One byte goes in, so the size difference tells how many came out: 12 bytes shrinking to
        // 11 gives 12 + 1 - 11 = 2, a whole double-byte character, and equal sizes give 1.
        const std::size_t removed = original.size() + 1 - name.size();
        EXPECT_TRUE(removed == 1 || removed == 2);
        EXPECT_EQ(name.substr(s.offset + 1), original.substr(s.offset + removed));
        break;
    }
    }
}

} // namespace

TEST(PlanName, EverySuggestionReachesItsIdWithinTwelveBytes) {
    for (const std::string& original : kNames) {
        SCOPED_TRACE(original);
        const SectionId current = DeriveSectionId(original);
        for (int d = 0; d < kSectionIdCount; ++d) {
            const auto wanted = static_cast<SectionId>(d);
            const auto plan = PlanName(original, wanted);
            if (wanted == current) {
                EXPECT_TRUE(plan.empty());
                continue;
            }
            EXPECT_FALSE(plan.empty()) << "every name has a replacement for every ID";
            std::map<NameEdit, std::size_t> perEdit;
            // Starts at the kind that comes first, so the comparison in the loop accepts a plan
            // without flips but not a kind that returns after a later one.
            NameEdit previous = NameEdit::FlipCase;
            for (const NameSuggestion& s : plan) {
                EXPECT_EQ(s.sectionId, wanted);
                EXPECT_EQ(DeriveSectionId(s.name), wanted) << s.name;
                EXPECT_LE(s.name.size(), kMaxNameBytes) << s.name;
                EXPECT_NE(s.name, original);
                EXPECT_GE(static_cast<int>(s.edit), static_cast<int>(previous))
                    << "flips, then appends, then replacements";
                previous = s.edit;
                ++perEdit[s.edit];
                ExpectIsItsEdit(original, s);
            }
            for (const auto& [edit, count] : perEdit)
                EXPECT_LE(count, kSuggestionsPerEdit);
            // No name twice.
            auto names = Names(plan);
            std::sort(names.begin(), names.end());
            EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
        }
    }
}

TEST(PlanName, OrderIsStable) {
    // Alice sums to 28; REDRIA needs 6. Flips of a lower-case letter take 2
    // away; appends need a letter that adds 8; each replacement is the first
    // letter of the replaced one's case that fits, one per position.
    EXPECT_THAT(Names(PlanName("Alice", SectionId::REDRIA)),
                ElementsAre("ALice", "AlIce", "AliCe", "Aliceb", "Alicel", "Alicev", "Ilice",
                            "Ajice", "Algce"));
    // A capital adds 2 when it becomes small, 65 to 97, so "alice" sums to 30. The appended
    // letters f, p and z, 102, 112 and 122, add the same 2, and C for A raises 5 to 7.
    EXPECT_THAT(Names(PlanName("Alice", SectionId::VIRIDIA)),
                ElementsAre("alice", "Alicef", "Alicep", "Alicez", "Clice", "Adice", "Alace"));
    for (const std::string& name : kNames)
        EXPECT_EQ(Names(PlanName(name)), Names(PlanName(name))) << name;
}

TEST(PlanName, NeverTouchesTheTrailByteOfADoubleByteCharacter) {
    // 0x71 is 'q': flipping it would make 0x82 0x51, another character.
    const std::string name = "\x82\x71\x82\x71";
    for (const NameSuggestion& s : PlanName(name)) {
        EXPECT_NE(s.edit, NameEdit::FlipCase) << s.name;
        if (s.edit == NameEdit::Replace) {
            // The characters start at 0 and 2; an edit at 1 or 3 would split one of them.
            EXPECT_TRUE(s.offset == 0 || s.offset == 2) << s.name;
        }
    }
}

TEST(PlanName, TwelveBytesLeaveNoRoomToAppend) {
    for (const NameSuggestion& s : PlanName(std::string(12, 'w')))
        EXPECT_NE(s.edit, NameEdit::Append) << s.name;
    // Six katakana: replacing one by ASCII makes the name shorter.
    const std::string katakana = "\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41";
    const auto plan = PlanName(katakana, SectionId::SKYLY);
    ASSERT_FALSE(plan.empty());
    for (const NameSuggestion& s : plan) {
        EXPECT_EQ(s.edit, NameEdit::Replace);
        EXPECT_EQ(s.name.size(), 11u);
    }
}

TEST(PlanName, ALongerNameOnlyGetsWhatBringsItBackToTwelve) {
    // A flip or a one-byte replacement keeps 13 bytes and an append makes 14, so nothing fits.
    EXPECT_TRUE(PlanName(std::string(13, 'w')).empty());
    // A katakana and twelve w: only replacing the katakana fits.
    const std::string name = "\x83\x41" + std::string(11, 'w');
    for (const NameSuggestion& s : PlanName(name)) {
        EXPECT_EQ(s.edit, NameEdit::Replace);
        EXPECT_EQ(s.offset, 0u);
        // The name has 2 + 11 = 13 bytes, and only giving up the katakana's two bytes for one
        // reaches 12.
        EXPECT_EQ(s.name.size(), 12u);
    }
}

TEST(PlanName, EveryOtherIdInDigitOrder) {
    const auto plan = PlanName("Alice");
    std::vector<int> digits;
    // Notes a digit only where it differs from the one before, so an ID whose suggestions were not
    // all together would appear twice.
    for (const NameSuggestion& s : plan)
        if (digits.empty() || digits.back() != SectionIdDigit(s.sectionId))
            digits.push_back(SectionIdDigit(s.sectionId));
    EXPECT_THAT(digits, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 9)); // Alice is 8
}

TEST(PlanName, AnEmptyNameCanOnlyGrow) {
    // PINKAL is digit 5 and an empty name sums to 0, so the single added character must supply all
    // of it. The third place goes to a capital: 'A' is 65.
    const auto plan = PlanName("", SectionId::PINKAL);
    // Only "i" and "s" among the lower-case letters add 5.
    EXPECT_THAT(Names(plan), ElementsAre("i", "s", "A"));
}
