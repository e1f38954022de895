// SPDX-License-Identifier: MIT
#include "section_id/section_id_profile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace talvenik;
using ::testing::ElementsAre;

namespace {

// Checks the table of per-id profiles and the weapon class names against values written out here.
// AllIds supplies the ids in digit order, and the tests walk them, fetch each profile with
// GetSectionIdProfile and compare its ratios, highlighted classes, colour and texts. Expected
// arrays without an id column are indexed by SectionIdDigit, so their rows must stay in digit
// order. Lines cuts a rare-item text into rows for the format checks, and IsFixedClass names the
// weapon classes whose ratio is the same for all ids. The tests share no state and can run in any
// order.
std::vector<SectionId> AllIds() {
    std::vector<SectionId> ids;
    for (int d = 0; d < kSectionIdCount; ++d)
        ids.push_back(*SectionIdFromDigit(d));
    return ids;
}

// Splits at CR LF. A break at the very end adds no empty last line, so "a\r\nb\r\n" and "a\r\nb"
// both give two lines, and an empty text gives none. The views point into the caller's text, which
// must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // No break is left, so the rest of the text is the last line.
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // Steps over both bytes of the break; stepping over one would leave the LF at the head of
        // the next line.
        start = end + 2;
    }
    return lines;
}

// A class listed here must have ratio 13 for all ids and may not be highlighted; any other class
// must vary between ids.
bool IsFixedClass(WeaponClass c) {
    return c == WeaponClass::Saber || c == WeaponClass::Handgun || c == WeaponClass::Cane;
}

} // namespace

TEST(SectionIdProfile, EveryRatioLiesInOneToThirteen) {
    for (SectionId id : AllIds())
        for (int r : GetSectionIdProfile(id).ratios)
            EXPECT_TRUE(r >= 1 && r <= 13) << SectionIdName(id) << ": " << r;
}

TEST(SectionIdProfile, SaberHandgunAndCaneAreThirteenAndNeverHighlighted) {
    for (SectionId id : AllIds()) {
        const auto& p = GetSectionIdProfile(id);
        EXPECT_EQ(p.Ratio(WeaponClass::Saber), 13) << SectionIdName(id);
        EXPECT_EQ(p.Ratio(WeaponClass::Handgun), 13) << SectionIdName(id);
        EXPECT_EQ(p.Ratio(WeaponClass::Cane), 13) << SectionIdName(id);
        // highClass and lowClass are optional, so each is read only when it is set. An id may lack
        // one or both, as YELLOWBOZE does.
        if (p.highClass) {
            EXPECT_FALSE(IsFixedClass(*p.highClass)) << SectionIdName(id);
        }
        if (p.lowClass) {
            EXPECT_FALSE(IsFixedClass(*p.lowClass)) << SectionIdName(id);
        }
        if (p.highClass && p.lowClass) {
            EXPECT_NE(*p.highClass, *p.lowClass) << SectionIdName(id);
        }
    }
}

TEST(SectionIdProfile, TheOtherNineClassesVaryBetweenIds) {
    for (int k = 0; k < kWeaponClassCount; ++k) {
        // The cast relies on the enumerators being numbered from 0 without gaps.
        const auto c = static_cast<WeaponClass>(k);
        std::set<int> values;
        for (SectionId id : AllIds())
            values.insert(GetSectionIdProfile(id).Ratio(c));
        // Comparing the two truth values tests both directions: a fixed class must show exactly
        // one value across the ids, and another class must show at least two.
        EXPECT_EQ(values.size() == 1, IsFixedClass(c)) << WeaponClassName(c);
    }
}

TEST(SectionIdProfile, RatioValuesThatOccur) {
    std::set<int> values;
    for (SectionId id : AllIds())
        for (int r : GetSectionIdProfile(id).ratios)
            values.insert(r);
    // ElementsAre compares in order, which works because a std::set iterates in ascending order.
    // The match is exact: a 2, 9 or 12 turning up fails, and so does one of the listed values
    // dropping out.
    EXPECT_THAT(values, ElementsAre(1, 3, 4, 5, 6, 7, 8, 10, 11, 13));
}

TEST(SectionIdProfile, HighlightsAreStoredNotComputed) {
    using W = WeaponClass;
    // std::nullopt stands for an id without a highlighted class on that side. Rows carry their id,
    // so their order does not matter.
    const struct {
        SectionId id;
        std::optional<W> high, low;
    } expected[] = {
        {SectionId::VIRIDIA, W::Shot, W::Slicer},
        {SectionId::GREENNILL, W::Rifle, W::Sword},
        {SectionId::SKYLY, W::Sword, W::Machinegun},
        {SectionId::BLUEFULL, W::Partisan, W::Wand},
        {SectionId::PURPLENUM, W::Machinegun, std::nullopt},
        {SectionId::PINKAL, W::Wand, W::Rifle},
        {SectionId::REDRIA, std::nullopt, W::Dagger},
        {SectionId::ORAN, W::Dagger, W::Rod},
        {SectionId::YELLOWBOZE, std::nullopt, std::nullopt},
        {SectionId::WHITILL, W::Slicer, W::Shot},
    };
    for (const auto& e : expected) {
        // Two empty optionals compare equal, so one comparison covers set and unset classes alike.
        EXPECT_EQ(GetSectionIdProfile(e.id).highClass, e.high) << SectionIdName(e.id);
        EXPECT_EQ(GetSectionIdProfile(e.id).lowClass, e.low) << SectionIdName(e.id);
    }
    // VIRIDIA's red class is not its highest ratio, REDRIA's 10 is not red.
    EXPECT_EQ(GetSectionIdProfile(SectionId::VIRIDIA).Ratio(W::Shot), 11);
    // A threshold on the ratio would not do either: whatever rule marked a class as high from 10
    // up would give REDRIA a highClass, which the table above says it lacks.
    EXPECT_EQ(GetSectionIdProfile(SectionId::REDRIA).Ratio(W::Slicer), 10);
}

TEST(SectionIdProfile, NameColours) {
    // One colour per digit: digit 5, PINKAL, takes the sixth entry, {255, 0, 255}.
    const Rgb expected[] = {{0, 128, 0},   {0, 255, 0},    {0, 255, 255}, {0, 0, 255},
                            {200, 0, 200}, {255, 0, 255},  {255, 0, 0},   {255, 180, 0},
                            {255, 255, 0}, {255, 255, 255}};
    for (SectionId id : AllIds())
        EXPECT_EQ(GetSectionIdProfile(id).nameColour, expected[SectionIdDigit(id)])
            << SectionIdName(id);
}

TEST(SectionIdProfile, AppraisalBonusIsOneOfFour) {
    const std::set<std::string_view> bonuses = {"グラインダー補正", "エレメント補正",
                                                "フォトン補正", "特になし"};
    // Collects what the ids really use, so that the final comparison also fails when one of the
    // four texts is no longer used by any id.
    std::set<std::string_view> used;
    for (SectionId id : AllIds()) {
        const auto bonus = GetSectionIdProfile(id).appraisalBonus;
        EXPECT_TRUE(bonuses.count(bonus)) << SectionIdName(id) << ": " << bonus;
        used.insert(bonus);
    }
    EXPECT_EQ(used, bonuses);
    EXPECT_EQ(GetSectionIdProfile(SectionId::YELLOWBOZE).appraisalBonus, "特になし");
}

TEST(SectionIdProfile, NoTextIsEmptyAndRemarksAreOneLine) {
    for (SectionId id : AllIds()) {
        const auto& p = GetSectionIdProfile(id);
        EXPECT_FALSE(p.remark.empty()) << SectionIdName(id);
        // A CR or LF on its own is enough to fail, not just the pair.
        EXPECT_EQ(p.remark.find_first_of("\r\n"), std::string_view::npos) << SectionIdName(id);
        EXPECT_FALSE(p.rareItems.empty()) << SectionIdName(id);
    }
}

// Lines swallows a final break, so the line counts cannot tell whether a text ends in one. This
// test pins that down separately.
TEST(SectionIdProfile, OnlyBluefullPurplenumAndPinkalEndTheirRareListWithCrLf) {
    std::set<SectionId> endingInCrLf;
    for (SectionId id : AllIds())
        if (GetSectionIdProfile(id).rareItems.ends_with("\r\n"))
            endingInCrLf.insert(id);
    // The inner parentheses keep the commas of the braced list from being read as separators
    // between macro arguments.
    EXPECT_EQ(endingInCrLf,
              (std::set{SectionId::BLUEFULL, SectionId::PURPLENUM, SectionId::PINKAL}));
}

TEST(SectionIdProfile, EveryRareLineNamesAnItemAndWhereItDrops) {
    // Number of rare-item lines by digit. A final CR LF does not raise the count, as Lines drops
    // it.
    const std::size_t lineCounts[] = {3, 5, 7, 4, 4, 5, 6, 5, 3, 7};
    for (SectionId id : AllIds()) {
        const auto text = GetSectionIdProfile(id).rareItems;
        // Lines are joined by CR LF only: no lone CR or LF, no doubled break.
        EXPECT_EQ(text.find("\r\n\r\n"), std::string_view::npos) << SectionIdName(id);
        std::size_t breaks = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                // At the last byte substr gives the CR alone, so a CR at the end of the text fails
                // here as well.
                EXPECT_EQ(text.substr(i, 2), "\r\n") << SectionIdName(id);
                ++breaks;
            } else if (text[i] == '\n') {
                // The test for i > 0 comes first, so a leading LF fails without reading in front
                // of the text.
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << SectionIdName(id);
            }
        }
        const auto lines = Lines(text);
        EXPECT_EQ(lines.size(), lineCounts[SectionIdDigit(id)]) << SectionIdName(id);
        for (std::string_view line : lines) {
            const auto open = line.find("（EP");
            // Must stop the test here: with npos the substr call below would throw.
            ASSERT_NE(open, std::string_view::npos) << line;
            // An offset above zero means that some text, the item's name, stands before the
            // bracket.
            EXPECT_GT(open, 0u) << line;
            EXPECT_TRUE(line.ends_with("）")) << line;
            const auto places = line.substr(open);
            // "（EP1：area：enemy）" or "（EP1：area：enemy/EP2：area：enemy）"
            const auto second = places.find("/EP");
            // Each place has two full-width colons, so a line naming two places needs four. A
            // third place would bring the count to six and fail.
            const std::size_t colons = second == std::string_view::npos ? 2 : 4;
            std::size_t found = 0;
            // Restarting one byte after a match is enough to find the next colon, though the
            // character takes several bytes.
            for (auto p = places.find("："); p != std::string_view::npos;
                 p = places.find("：", p + 1))
                ++found;
            EXPECT_EQ(found, colons) << line;
        }
    }
}

TEST(SectionIdProfile, EachIdHasItsOwnCard) {
    // One card name per digit; digit 7, ORAN, must list オランカード somewhere in its rare items.
    const char* cards[] = {"ヴィリディアカード", "グリニールカード",   "スカイリーカード",
                           "ブルーフルカード",   "パープルナムカード", "ピンカルカード",
                           "レッドリアカード",   "オランカード",       "イエローブーズカード",
                           "ホワイティルカード"};
    for (SectionId id : AllIds())
        EXPECT_NE(GetSectionIdProfile(id).rareItems.find(cards[SectionIdDigit(id)]),
                  std::string_view::npos)
            << SectionIdName(id);
}

TEST(WeaponClass, LabelsAndNamesInPanelOrder) {
    const char* labels[] = {"セイバー",   "ソード",     "ダガー",   "パルチザン",
                            "スライサー", "ハンドガン", "ライフル", "マシンガン",
                            "ショット",   "ケイン",     "ロッド",   "ウォンド"};
    const char* names[] = {"Saber", "Sword",      "Dagger", "Partisan", "Slicer", "Handgun",
                           "Rifle", "Machinegun", "Shot",   "Cane",     "Rod",    "Wand"};
    // The index is also the enumerator's value, so this fixes the order as well as the texts: 5
    // must be ハンドガン and Handgun.
    for (int k = 0; k < kWeaponClassCount; ++k) {
        EXPECT_EQ(WeaponClassLabel(static_cast<WeaponClass>(k)), labels[k]);
        EXPECT_EQ(WeaponClassName(static_cast<WeaponClass>(k)), names[k]);
    }
}
