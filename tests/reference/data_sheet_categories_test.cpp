// SPDX-License-Identifier: MIT
#include "reference/data_sheet_categories.h"

#include "platform/cp932.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace talvenik;

namespace {

const std::vector<int> kRadioIds = {1042, 1043, 1044, 1052, 1053, 1054, 1055, 1056,
                                    1058, 1059, 1060, 1061, 1062, 1063, 1064, 1066,
                                    1068, 1069, 1070, 1071, 1072, 1073, 1078};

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
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 23u);
}

TEST(DataSheetCategories, LookupFindsEveryEntryByItsOwnId) {
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        const DataSheetCategory* found = FindDataSheetCategory(entry.radioId);
        ASSERT_NE(found, nullptr) << entry.radioId;
        EXPECT_EQ(found, &entry) << entry.radioId;
    }
}

TEST(DataSheetCategories, LookupYieldsNoneForIdsNoEntryHas) {
    for (int id :
         {1045, 1048, 1049, 1057, 1065, 1067, 1074, 1075, 1076, 1077, 1, 2, 0, -1041, 1041, 1079})
        EXPECT_EQ(FindDataSheetCategory(id), nullptr) << id;
}

TEST(DataSheetCategories, DefaultIsTheHunterEntry) {
    const DataSheetCategory& entry = DefaultDataSheetCategory();
    EXPECT_EQ(entry.radioId, 1042);
    EXPECT_EQ(entry.radioId, kDefaultDataSheetRadioId);
    EXPECT_EQ(entry.radioLabel, "HU");
    EXPECT_EQ(entry.caption, "Hunter");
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
    EXPECT_EQ(FindDataSheetCategory(1058)->caption, "Gun");
    EXPECT_EQ(FindDataSheetCategory(1052)->caption, "Saver");
    EXPECT_EQ(FindDataSheetCategory(1073)->caption, "Technic");
    EXPECT_EQ(FindDataSheetCategory(1078)->caption, "Difference");
}

TEST(DataSheetCategories, LabelsAreJapaneseExceptTheThreeClasses) {
    const std::set<std::string_view> ascii = {"HU", "RA", "FO"};
    std::set<std::string_view> labels;
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        labels.insert(entry.radioLabel);
        if (entry.radioId <= 1044) {
            EXPECT_TRUE(ascii.count(entry.radioLabel)) << entry.radioId;
            continue;
        }
        // Every character of a Japanese label is double-byte in code page 932.
        const Cp932Encoding encoded = EncodeCp932(entry.radioLabel);
        ASSERT_TRUE(encoded.ok()) << entry.radioId;
        ASSERT_FALSE(encoded.bytes.empty()) << entry.radioId;
        for (std::size_t i = 0; i < encoded.bytes.size(); i += 2)
            EXPECT_TRUE(IsCp932LeadByte(static_cast<unsigned char>(encoded.bytes[i])))
                << entry.radioId << " byte " << i;
        EXPECT_EQ(encoded.bytes.size() % 2, 0u) << entry.radioId;
    }
    EXPECT_EQ(labels.size(), 23u);
    EXPECT_EQ(FindDataSheetCategory(1078)->radioLabel, "相違点");
    EXPECT_EQ(FindDataSheetCategory(1058)->radioLabel, "ハンドガン");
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
    std::map<std::string, std::string_view> seen;
    ForEachReferenceText([&](std::string_view name, std::string_view text) {
        EXPECT_TRUE(seen.emplace(std::string(name), text).second) << name;
    });
    EXPECT_EQ(seen.size(), 3 * 23u);
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        const std::string id = std::to_string(entry.radioId);
        EXPECT_EQ(seen[id + " radio label"], entry.radioLabel);
        EXPECT_EQ(seen[id + " caption"], entry.caption);
        EXPECT_EQ(seen[id + " body"].data(), entry.body.data());
        EXPECT_EQ(seen[id + " body"].size(), entry.body.size());
    }
}

TEST(ForEachReferenceText, EveryTextSurvivesACodePage932RoundTrip) {
    int visited = 0;
    ForEachReferenceText([&](std::string_view name, std::string_view text) {
        ++visited;
        const Cp932Encoding encoded = EncodeCp932(text);
        ASSERT_TRUE(encoded.ok()) << name << ": " << CodePointName(*encoded.unencodable)
                                  << " at byte " << encoded.errorOffset;
        EXPECT_EQ(DecodeCp932(encoded.bytes), text) << name;
    });
    EXPECT_EQ(visited, 3 * 23);
}

} // namespace
