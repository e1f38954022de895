// SPDX-License-Identifier: MIT
// The window shows these texts in code page 932: each must get there and back
// unchanged.
#include "platform/cp932.h"
#include "section_id/section_id.h"
#include "section_id/section_id_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace talvenik;

namespace {

// Collects the profile texts, id names and weapon class labels and checks that code page 932 can
// hold them. Each text is encoded and decoded again and must come back the same; id names must
// even keep their bytes.
std::vector<std::string_view> AllTexts() {
    std::vector<std::string_view> texts;
    for (int d = 0; d < kSectionIdCount; ++d) {
        const auto id = static_cast<SectionId>(d);
        const SectionIdProfile& p = GetSectionIdProfile(id);
        texts.insert(texts.end(), {SectionIdName(id), p.remark, p.appraisalBonus, p.rareItems});
    }
    for (int k = 0; k < kWeaponClassCount; ++k)
        texts.push_back(WeaponClassLabel(static_cast<WeaponClass>(k)));
    return texts;
}

} // namespace

TEST(SectionIdTexts, EveryTextRoundTripsThroughCp932) {
    const auto texts = AllTexts();
    // Guards against a list that came out short, which would let the loop pass unseen.
    ASSERT_EQ(texts.size(), 4u * kSectionIdCount + kWeaponClassCount);
    for (std::string_view text : texts) {
        // An empty text would pass the round trip trivially.
        ASSERT_FALSE(text.empty());
        const Cp932Encoding encoded = EncodeCp932(text);
        // The message reads unencodable only after ok() has failed.
        ASSERT_TRUE(encoded.ok()) << text << ": " << CodePointName(*encoded.unencodable);
        EXPECT_EQ(DecodeCp932(encoded.bytes), text);
    }
}

TEST(SectionIdTexts, NamesAreAsciiSoTheyAreTheirOwnCp932) {
    for (int d = 0; d < kSectionIdCount; ++d) {
        const std::string_view name = SectionIdName(static_cast<SectionId>(d));
        EXPECT_EQ(EncodeCp932(name).bytes, name);
    }
}
