// SPDX-License-Identifier: MIT
#include "section_id/rare_item_search.h"

#include "section_id/section_id_profile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace talvenik;
using ::testing::ElementsAre;

namespace {

// Tests the search for item names in the rare item lists of the section IDs, plus the folding that
// makes width and case irrelevant to it. FindRareItems returns its matches in ID order and then
// list order, each with its ID and a view of the stored line. The helpers Ids and Lines pull out
// one of these each, so that a test can compare results in order. The exact-line test looks every
// match up again in the profile it came from.
std::vector<SectionId> Ids(const std::vector<RareItemMatch>& matches) {
    std::vector<SectionId> ids;
    for (const auto& m : matches)
        ids.push_back(m.sectionId);
    return ids;
}

// The views outlive the match vector, since they refer to the profiles' list text; that is why a
// temporary result can be passed in.
std::vector<std::string_view> Lines(const std::vector<RareItemMatch>& matches) {
    std::vector<std::string_view> lines;
    for (const auto& m : matches)
        lines.push_back(m.line);
    return lines;
}

} // namespace

TEST(FindRareItems, HitsAcrossSeveralIds) {
    const auto matches = FindRareItems("DBの剣");
    using S = SectionId;
    EXPECT_THAT(Ids(matches),
                ElementsAre(S::GREENNILL, S::SKYLY, S::BLUEFULL, S::PURPLENUM, S::PINKAL, S::REDRIA,
                            S::ORAN, S::YELLOWBOZE, S::WHITILL));
    EXPECT_EQ(matches.front().line, "DBの剣@3062（EP1：洞窟：ミルリリー）");
    EXPECT_EQ(matches.back().line, "DBの剣@3077（EP2：神殿：エル・ラッピー）");

    const auto cards = FindRareItems("カード");
    ASSERT_EQ(cards.size(), 10u) << "one card per ID";
    for (int d = 0; d < kSectionIdCount; ++d)
        EXPECT_EQ(SectionIdDigit(cards[static_cast<std::size_t>(d)].sectionId), d);
}

TEST(FindRareItems, LinesAreExactlyAsStored) {
    for (const char* query : {"DB", "フロウウェン", "カード", "リコ", "ゴッド"}) {
        for (const RareItemMatch& m : FindRareItems(query)) {
            // A match must be a view into this very text, since its position is taken below as the
            // distance between the two data pointers.
            const std::string_view list = GetSectionIdProfile(m.sectionId).rareItems;
            EXPECT_NE(list.find(m.line), std::string_view::npos) << m.line;
            EXPECT_EQ(m.line.find_first_of("\r\n"), std::string_view::npos) << m.line;
            // A whole line: it starts the list or follows a line break, and
            // ends the list or is followed by one.
            const auto at = static_cast<std::size_t>(m.line.data() - list.data());
            // The position is unsigned, so at == 0 has to be tested first: at - 2 would wrap for
            // the first line of a list and substr would throw.
            EXPECT_TRUE(at == 0 || list.substr(at - 2, 2) == "\r\n") << m.line;
            const auto end = at + m.line.size();
            EXPECT_TRUE(end == list.size() || list.substr(end, 2) == "\r\n") << m.line;
        }
    }
}

TEST(FindRareItems, FullWidthAndHalfWidthLettersAndDigitsAreAlike) {
    const auto half = FindRareItems("DBの剣@3069");
    EXPECT_THAT(Ids(half), ElementsAre(SectionId::BLUEFULL, SectionId::PINKAL));
    EXPECT_EQ(Lines(FindRareItems("ＤＢの剣＠３０６９")), Lines(half));
    EXPECT_EQ(Lines(FindRareItems("db")), Lines(FindRareItems("DB")));

    const auto rifle = FindRareItems("ヤスミノコフ３０００ｒ");
    ASSERT_EQ(rifle.size(), 1u);
    EXPECT_EQ(rifle[0].sectionId, SectionId::GREENNILL);
    EXPECT_EQ(rifle[0].line,
              "ヤスミノコフ3000R（EP1：坑道：ギルチッチ/EP2：中央管理区：シノワスピゲル）");

    // A full-width solidus finds the "/" inside REDRIA's two God items, in list order.
    EXPECT_THAT(
        Lines(FindRareItems("ゴッド／")),
        ElementsAre("ゴッド/バトル（EP1：森：ヒルデルト/EP2：中央管理区：ギブルス）",
                    "ゴッド/テクニック（EP1：遺跡：バルクロー/EP2：神殿：クリムゾンアサシン）"));
}

TEST(FindRareItems, NoHit) {
    EXPECT_TRUE(FindRareItems("エクスカリバー").empty());
    // An empty query gives no hits, although an empty string is part of any text.
    EXPECT_TRUE(FindRareItems("").empty());
    // Drop places are not item names.
    EXPECT_TRUE(FindRareItems("カナバイン").empty());
    // Stored lines do contain "EP1", but behind the item name, in the bracket that the search
    // leaves out.
    EXPECT_TRUE(FindRareItems("EP1").empty());
}

TEST(FoldForSearch, WidthAndCase) {
    // Full-width ASCII, U+FF01 to U+FF5E, lies 0xFEE0 above plain ASCII: Ａ is U+FF21, which
    // corresponds to 0x41, and the case folding makes it 'a'.
    EXPECT_EQ(FoldForSearch("ＡＢＣｘｙｚ０９＠！～"), "abcxyz09@!~");
    EXPECT_EQ(FoldForSearch("DBの剣　3"), "dbの剣 3");
    EXPECT_EQ(FoldForSearch("アイウ"), "アイウ") << "katakana stays";
    EXPECT_EQ(FoldForSearch("\xEF\xBC"), "\xEF\xBC") << "a cut-off sequence stays";
    EXPECT_EQ(FoldForSearch("\xEF\xBB\xBF"), "\xEF\xBB\xBF") << "U+FEFF is not full-width ASCII";
}
