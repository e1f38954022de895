// SPDX-License-Identifier: MIT
// Every text the program can show, wherever it is kept, reaches code page 932
// and comes back unchanged. A text that does not would be lost at the
// program's edges (the name field, TALVENIK.INI, a CP932 terminal).

#include "platform/cp932.h"
#include "reference/data_sheet_categories.h"
#include "resources/data_sheet_dialog_ids.h"
#include "resources/dialog_template.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"
#include "section_id/section_id.h"
#include "section_id/section_id_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvenik {
namespace {

// Gathers the program's texts into one list, each with a note of where it came from, and sends
// every one through code page 932 and back. EveryProgramText builds the list from the resources,
// the messages, the data sheets, the profiles and the weapon classes. The last test looks for
// known texts in that list, because a source that the walk missed would let the round trip pass
// unnoticed.
struct NamedText {
    std::string where;
    std::string text;
};

// The context must point to a vector of NamedText, as the cast cannot check it. The text is
// copied, so the list does not depend on the view's lifetime.
void Collect(std::string_view text, void* context) {
    static_cast<std::vector<NamedText>*>(context)->push_back({"resource", std::string(text)});
}

std::vector<NamedText> EveryProgramText() {
    std::vector<NamedText> all;
    res::ForEachResourceText(&Collect, &all);
    // Collect labels everything "resource". The count taken here marks where the messages begin,
    // so that the loop below renames only those.
    const std::size_t resources = all.size();
    msg::ForEachMessageText(&Collect, &all);
    for (std::size_t i = resources; i < all.size(); ++i)
        all[i].where = "message";
    ForEachReferenceText([&all](std::string_view name, std::string_view text) {
        all.push_back({"data sheet " + std::string(name), std::string(text)});
    });
    for (int digit = 0; digit < kSectionIdCount; ++digit) {
        // Dereferenced unchecked: every digit from 0 up to kSectionIdCount - 1 must yield an id.
        const auto id = *SectionIdFromDigit(digit);
        const SectionIdProfile& p = GetSectionIdProfile(id);
        const std::string where = "profile " + std::string(SectionIdName(id));
        all.push_back({where, std::string(SectionIdName(id))});
        all.push_back({where + " remark", std::string(p.remark)});
        all.push_back({where + " bonus", std::string(p.appraisalBonus)});
        all.push_back({where + " rare items", std::string(p.rareItems)});
    }
    for (int k = 0; k < kWeaponClassCount; ++k)
        all.push_back({"weapon class", std::string(WeaponClassLabel(static_cast<WeaponClass>(k)))});
    return all;
}

TEST(ProgramTexts, EveryTextSurvivesARoundTripThroughCp932) {
    const std::vector<NamedText> texts = EveryProgramText();
    ASSERT_FALSE(texts.empty());
    for (const NamedText& t : texts) {
        const Cp932Encoding encoded = EncodeCp932(t.text);
        // The streamed details are evaluated only on failure, so unencodable is not dereferenced
        // for a text that encodes.
        ASSERT_TRUE(encoded.ok()) << t.where << ": \"" << t.text << "\" has "
                                  << CodePointName(*encoded.unencodable) << " at byte "
                                  << encoded.errorOffset;
        // Catches a character that encodes but decodes to a different one.
        EXPECT_EQ(DecodeCp932(encoded.bytes), t.text) << t.where;
    }
}

TEST(ProgramTexts, TheWalkReachesEveryKindOfText) {
    const std::vector<NamedText> texts = EveryProgramText();
    // Compares whole texts; a match inside a longer text does not count.
    auto has = [&texts](std::string_view text) {
        for (const NamedText& t : texts)
            if (t.text == text)
                return true;
        return false;
    };
    EXPECT_TRUE(has("TALVENIK"));             // a dialog caption
    EXPECT_TRUE(has(msg::kCompanionMissing)); // a message
    EXPECT_TRUE(has(FindDataSheetCategory(res::data_sheet_dialog::kDifferencesRadio)
                        ->body)); // a data sheet body
    EXPECT_TRUE(has(GetSectionIdProfile(SectionId::ORAN).remark));
    EXPECT_TRUE(has(res::LoadResourceString(res::kAboutItemTextId))); // the string table
}

} // namespace
} // namespace talvenik
