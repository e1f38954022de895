// SPDX-License-Identifier: MIT
#include "reference/data_sheet_categories.h"

#include "platform/cp932.h"
#include "resources/data_sheet_dialog_ids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace talvenik;
using namespace talvenik::res::data_sheet_dialog;

namespace {

// Checks the reference table and its accessors: order, lookup, default entry, spelling and the
// walk over all texts. The other tests take the table itself as their source, so the literal id
// list here is what pins its contents. Several checks compare addresses instead of text, because
// the accessors must hand out the table's own entries and not copies. The number 23 is repeated on
// purpose: a category added or dropped has to be changed here too.
const std::vector<int> kRadioIds = {
    kHunterRadio,  kRangerRadio,     kForceRadio,      kSaberRadio,   kSwordRadio,
    kDaggerRadio,  kPartisanRadio,   kSlicerRadio,     kHandgunRadio, kRifleRadio,
    kShotRadio,    kMachinegunRadio, kCaneRadio,       kRodRadio,     kWandRadio,
    kMedicalRadio, kArmourRadio,     kFrameRadio,      kShieldRadio,  kBarrierRadio,
    kUnitRadio,    kTechniqueRadio,  kDifferencesRadio};

// The cast matters where char is signed: a UTF-8 byte such as 0xE3 would be negative and pass the
// comparison. Empty text counts as ASCII, so callers test for emptiness themselves.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TEST(DataSheetCategories, HasTheTwentyThreeRadioIdsInAscendingOrder) {
    std::vector<int> ids;
    for (const DataSheetCategory& entry : DataSheetCategories())
        ids.push_back(entry.radioId);
    EXPECT_EQ(ids, kRadioIds);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // is_sorted accepts equal neighbours; the set size rules out a repeated id.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 23u);
}

TEST(DataSheetCategories, LookupFindsEveryEntryByItsOwnId) {
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        const DataSheetCategory* found = FindDataSheetCategory(entry.radioId);
        ASSERT_NE(found, nullptr) << entry.radioId;
        // Compares addresses: an equal copy of the entry would fail.
        EXPECT_EQ(found, &entry) << entry.radioId;
    }
}

TEST(DataSheetCategories, LookupYieldsNoneForIdsNoEntryHas) {
    // The other controls of the sheet, the gaps between the radios' numbers
    // and the numbers just outside them.
    for (int id : {kCaptionFrame, kBodyField, kOkButton, kCloseButton, kForceRadio + 1,
                   kSlicerRadio + 1, kWandRadio + 1, kMedicalRadio + 1, kTechniqueRadio + 1,
                   kTechniqueRadio + 2, kTechniqueRadio + 3, kDifferencesRadio - 1, 0,
                   -(kHunterRadio - 1), kHunterRadio - 1, kDifferencesRadio + 1})
        EXPECT_EQ(FindDataSheetCategory(id), nullptr) << id;
}

TEST(DataSheetCategories, DefaultIsTheHunterEntry) {
    const DataSheetCategory& entry = DefaultDataSheetCategory();
    EXPECT_EQ(entry.radioId, kHunterRadio);
    EXPECT_EQ(entry.radioId, kDefaultDataSheetRadioId);
    EXPECT_EQ(entry.radioLabel, "HU");
    EXPECT_EQ(entry.caption, "Hunter");
    // The default must be the first element of the table itself, which ties it to the table's
    // order.
    EXPECT_EQ(&entry, &DataSheetCategories().front());
}

TEST(DataSheetCategories, CaptionsAreDistinctAsciiAndKeepTheirOwnSpelling) {
    std::set<std::string_view> captions;
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        EXPECT_FALSE(entry.caption.empty()) << entry.radioId;
        EXPECT_TRUE(IsAscii(entry.caption)) << entry.radioId;
        captions.insert(entry.caption);
    }
    EXPECT_EQ(captions.size(), 23u);
    // These captions differ from the names of their radio constants, so respelling one in the
    // table to match its constant fails here.
    EXPECT_EQ(FindDataSheetCategory(kHandgunRadio)->caption, "Gun");
    EXPECT_EQ(FindDataSheetCategory(kSaberRadio)->caption, "Saver");
    EXPECT_EQ(FindDataSheetCategory(kTechniqueRadio)->caption, "Technic");
    EXPECT_EQ(FindDataSheetCategory(kDifferencesRadio)->caption, "Difference");
}

TEST(DataSheetCategories, LabelsAreJapaneseExceptTheThreeClasses) {
    const std::set<std::string_view> ascii = {"HU", "RA", "FO"};
    std::set<std::string_view> labels;
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        labels.insert(entry.radioLabel);
        // The ids ascend, so everything up to kForceRadio is one of the three class entries. The
        // distinct-label count below ensures that each of HU, RA and FO is used just once.
        if (entry.radioId <= kForceRadio) {
            EXPECT_TRUE(ascii.count(entry.radioLabel)) << entry.radioId;
            continue;
        }
        // Every character of a Japanese label is double-byte in code page 932.
        const Cp932Encoding encoded = EncodeCp932(entry.radioLabel);
        ASSERT_TRUE(encoded.ok()) << entry.radioId;
        ASSERT_FALSE(encoded.bytes.empty()) << entry.radioId;
        // Steps by whole characters: "相違点" takes 6 bytes, so offsets 0, 2 and 4 must hold lead
        // bytes. A single-byte character would either sit on such an offset or leave the total
        // odd, which the parity check catches.
        for (std::size_t i = 0; i < encoded.bytes.size(); i += 2)
            EXPECT_TRUE(IsCp932LeadByte(static_cast<unsigned char>(encoded.bytes[i])))
                << entry.radioId << " byte " << i;
        EXPECT_EQ(encoded.bytes.size() % 2, 0u) << entry.radioId;
    }
    EXPECT_EQ(labels.size(), 23u);
    EXPECT_EQ(FindDataSheetCategory(kDifferencesRadio)->radioLabel, "相違点");
    EXPECT_EQ(FindDataSheetCategory(kHandgunRadio)->radioLabel, "ハンドガン");
}

TEST(DataSheetCategories, EveryBodyIsDistinctAndNonEmpty) {
    std::set<std::string_view> bodies;
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        EXPECT_FALSE(entry.body.empty()) << entry.radioId;
        bodies.insert(entry.body);
    }
    EXPECT_EQ(bodies.size(), 23u);
}

TEST(ForEachReferenceText, VisitsEveryLabelCaptionAndBodyOnceUnderDistinctNames) {
    // Keeps the views after the callback has returned, so the texts passed to it must outlive the
    // call.
    std::map<std::string, std::string_view> seen;
    ForEachReferenceText([&](std::string_view name, std::string_view text) {
        // emplace leaves an existing key alone and reports false, so a repeated name fails instead
        // of hiding the earlier text.
        EXPECT_TRUE(seen.emplace(std::string(name), text).second) << name;
    });
    EXPECT_EQ(seen.size(), 3 * 23u);
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        const std::string id = std::to_string(entry.radioId);
        EXPECT_EQ(seen[id + " radio label"], entry.radioLabel);
        EXPECT_EQ(seen[id + " caption"], entry.caption);
        // Compares pointer and length, not characters: the visitor must pass on the table's own
        // body text.
        EXPECT_EQ(seen[id + " body"].data(), entry.body.data());
        EXPECT_EQ(seen[id + " body"].size(), entry.body.size());
    }
}

TEST(ForEachReferenceText, EveryTextSurvivesACodePage932RoundTrip) {
    int visited = 0;
    ForEachReferenceText([&](std::string_view name, std::string_view text) {
        // Counted before the assertion, because a failed ASSERT leaves only this lambda and the
        // walk goes on to the next text.
        ++visited;
        const Cp932Encoding encoded = EncodeCp932(text);
        ASSERT_TRUE(encoded.ok()) << name << ": " << CodePointName(*encoded.unencodable)
                                  << " at byte " << encoded.errorOffset;
        EXPECT_EQ(DecodeCp932(encoded.bytes), text) << name;
    });
    // Without this count the test would pass if the callback were not called at all.
    EXPECT_EQ(visited, 3 * 23);
}

} // namespace
