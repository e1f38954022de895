// SPDX-License-Identifier: MIT
// Properties of the 23 bodies that a slip in transcribing them would break:
// their shape, separators and TAB runs, not a second copy of their words.

#include "reference/data_sheet_categories.h"
#include "resources/data_sheet_dialog_ids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace talvenik;
using namespace talvenik::res::data_sheet_dialog;
using ::testing::ElementsAre;

namespace {

// Checks the wording-independent structure of the reference bodies and pins a few sample entries
// word for word. Small parsers cut a body into lines, blocks, fields and TAB-separated rows, and
// the tests then compare counts, separators, number ranges and order. The general tests come first
// and cover all bodies; the later groups each deal with one kind of body. The parsers return views
// into the table's text and copy nothing, and malformed input gives them an empty, -1 or unparsed
// result that the tests then report.
constexpr std::string_view kCrLf = "\r\n";
// The full-width space U+3000, three bytes in UTF-8. It has to be searched for as a string, and a
// check for an ASCII space does not find it.
constexpr std::string_view kWideSpace = "　";

// An id without an entry gives an empty body, so the shape checks fail instead of a null pointer
// being read.
std::string_view Body(int radioId) {
    const DataSheetCategory* entry = FindDataSheetCategory(radioId);
    return entry != nullptr ? entry->body : std::string_view();
}

// Returns at least one part, even for empty text, so front() and back() are valid on the result.
// Adjacent or final separators give empty parts: "a/b/" split at "/" is "a", "b" and "". The
// separator must not be empty, or the loop would not advance.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        // When nothing is found, at is npos and substr takes the whole remainder, so the last part
        // is stored before the return.
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + separator.size());
    }
}

// The lines of a body; a final CR LF ends the last line rather than opening one.
std::vector<std::string_view> Lines(std::string_view body) {
    // Drops one CR LF only; a second one at the end would still show up as an empty last line.
    if (body.ends_with(kCrLf))
        body.remove_suffix(kCrLf.size());
    return Split(body, kCrLf);
}

// Runs of lines separated by one empty line each.
std::vector<std::vector<std::string_view>> Blocks(std::string_view body) {
    // Begins with one open block, and each empty line opens the next. The lines "a", "", "b" give
    // two blocks, while "a", "", "", "b" give three with an empty one between, so a doubled gap
    // upsets the block counts.
    std::vector<std::vector<std::string_view>> blocks(1);
    for (std::string_view line : Lines(body)) {
        if (line.empty())
            blocks.emplace_back();
        else
            blocks.back().push_back(line);
    }
    return blocks;
}

// Shortens text only on a match and leaves it untouched otherwise. Callers chain it to consume a
// line piece by piece, and pass a copy where they still need the whole.
bool AfterPrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Accepts digits alone: no sign, no blank, and not the empty string.
bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// from_chars stops at the first character that is no digit and leaves value alone if it cannot
// convert, so "12a" gives 12 and "a" gives -1. Callers that need the whole text to be a number ask
// IsNumber first.
int ToNumber(std::string_view text) {
    int value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A row "name<TABs>rest": the name, the length of the TAB run and the rest, or
// a run of 0 when the row has no single TAB run between two texts.
struct TabbedRow {
    // On a malformed row this holds the whole line.
    std::string_view name;
    int tabs = 0;
    std::string_view rest;
};

// For "abc\t\tde" the first TAB is at 3 and the next other character at 5, giving "abc", 2 and
// "de".
TabbedRow SplitAtTabs(std::string_view line) {
    const std::size_t first = line.find('\t');
    // A TAB at the start leaves no name, so the row is refused as well.
    if (first == std::string_view::npos || first == 0)
        return {line, 0, {}};
    const std::size_t last = line.find_first_not_of('\t', first);
    // Refuses a run that ends the line and a second run further on.
    if (last == std::string_view::npos || line.find('\t', last) != std::string_view::npos)
        return {line, 0, {}};
    return {line.substr(0, first), static_cast<int>(last - first), line.substr(last)};
}

// --- every body ---

TEST(DataSheetTexts, HoldNoControlCharacterButCrLfAndTab) {
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        const std::string_view body = entry.body;
        for (std::size_t i = 0; i < body.size(); ++i) {
            // Unsigned, so that the bytes of multi-byte characters are above 0x7F and not
            // negative, which would make them look like control characters.
            const unsigned char c = static_cast<unsigned char>(body[i]);
            const bool control = c < 0x20 || c == 0x7F;
            if (control && c != '\r' && c != '\n' && c != '\t') {
                ADD_FAILURE() << entry.radioId << ": control character " << int(c) << " at " << i;
            }
            if (c == '\r') {
                // The position is tested before the next byte is read, since a CR may be the last
                // byte of the view.
                EXPECT_TRUE(i + 1 < body.size() && body[i + 1] == '\n')
                    << entry.radioId << ": lone CR at " << i;
            }
            if (c == '\n') {
                EXPECT_TRUE(i > 0 && body[i - 1] == '\r') << entry.radioId << ": lone LF at " << i;
            }
        }
    }
}

TEST(DataSheetTexts, OnlyTheVersionBodyEndsWithALineBreak) {
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        // An equality, so it fails both when the version body lacks its final break and when
        // another body has one.
        EXPECT_EQ(entry.body.ends_with(kCrLf), entry.radioId == kDifferencesRadio) << entry.radioId;
        EXPECT_FALSE(entry.body.ends_with("\r\n\r\n")) << entry.radioId;
        EXPECT_FALSE(entry.body.starts_with(kCrLf)) << entry.radioId;
    }
}

TEST(DataSheetTexts, SeparateBlocksByExactlyOneEmptyLineAndLeaveNoTrailingBlanks) {
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        // Three breaks in a row are two empty lines.
        EXPECT_EQ(entry.body.find("\r\n\r\n\r\n"), std::string_view::npos) << entry.radioId;
        for (std::string_view line : Lines(entry.body)) {
            EXPECT_FALSE(line.ends_with(" ") || line.ends_with("\t") || line.ends_with(kWideSpace))
                << entry.radioId << ": [" << line << "]";
            // Only the ASCII space is refused at the start; a full-width space is the regular
            // indent of many lines.
            EXPECT_FALSE(line.starts_with(" ")) << entry.radioId << ": [" << line << "]";
        }
    }
}

TEST(DataSheetTexts, HaveTheirLineCounts) {
    // The counts follow from the shapes tested below. The hunter body has two entries of 13 lines,
    // two of 14 and three gaps, which makes 57; the unit body has 20 sections of two lines and 19
    // gaps, which makes 59.
    const std::map<int, std::size_t> counts = {
        {kHunterRadio, 57},      {kRangerRadio, 57},
        {kForceRadio, 55},   // 4 entries of 13 or 14 lines
        {kMedicalRadio, 18}, // 11 items, 4 headings, 3 gaps
        {kArmourRadio, 14},      {kFrameRadio, 14},
        {kShieldRadio, 13},      {kBarrierRadio, 12}, // header, gap, 12/12/11/10 items
        {kUnitRadio, 59},        {kTechniqueRadio, 32},
        {kDifferencesRadio, 20},
    };
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        // Relies on the weapon radios forming one unbroken run of ids from saber to wand.
        const bool weapon = entry.radioId >= kSaberRadio && entry.radioId <= kWandRadio;
        // Five tiers of two lines and four gaps make 14. For an id missing from the map, at()
        // throws and the test fails, so a new category cannot slip by.
        const std::size_t expected = weapon ? 14 : counts.at(entry.radioId);
        EXPECT_EQ(Lines(entry.body).size(), expected) << entry.radioId;
    }
}

// --- class bodies ---

struct ClassEntryShape {
    std::string_view heading;
    std::vector<std::string_view> limits;  // lines 2 to 10
    std::vector<std::string_view> closing; // heading and lines below it
};

// Cuts an entry at fixed positions: one heading, nine limit lines, and the rest as the closing
// section. A 13-line entry thus keeps three closing lines and a 14-line one four.
ClassEntryShape SplitClassEntry(const std::vector<std::string_view>& lines) {
    ClassEntryShape shape;
    // Too short an entry gives an empty shape, which the callers' checks on limits or closing then
    // report.
    if (lines.size() < 11)
        return shape;
    shape.heading = lines[0];
    shape.limits.assign(lines.begin() + 1, lines.begin() + 10);
    shape.closing.assign(lines.begin() + 10, lines.end());
    return shape;
}

// Tells the class by the end of its heading; "caseal" needs its own test because it does not end
// in "cast".
bool IsAndroid(std::string_view heading) {
    return heading.ends_with("cast") || heading.ends_with("caseal");
}

// "　field：" and a number, yielding the number or -1.
int FieldNumber(std::string_view line, std::string_view field) {
    if (!AfterPrefix(line, kWideSpace) || !AfterPrefix(line, field) || !AfterPrefix(line, "："))
        return -1;
    return IsNumber(line) ? ToNumber(line) : -1;
}

// "、"-joined lists hold no other separator and no empty item.
void ExpectList(std::string_view list, int radioId) {
    EXPECT_FALSE(list.empty()) << radioId;
    // A doubled separator, or one at either end, shows up as an empty item.
    for (std::string_view item : Split(list, "、")) {
        EXPECT_FALSE(item.empty()) << radioId << ": [" << list << "]";
        for (std::string_view bad : {",", "，", "・", "　", " "})
            EXPECT_EQ(item.find(bad), std::string_view::npos) << radioId << ": [" << list << "]";
    }
}

void ExpectTrapLine(std::string_view line, std::string_view trap, int radioId) {
    SCOPED_TRACE(std::string(line));
    ASSERT_TRUE(AfterPrefix(line, kWideSpace)) << radioId;
    ASSERT_TRUE(AfterPrefix(line, trap)) << radioId;
    ASSERT_TRUE(AfterPrefix(line, "：LV")) << radioId;
    ASSERT_TRUE(line.ends_with("↑/+1")) << radioId;
    line.remove_suffix(std::string_view("↑/+1").size());
    ASSERT_TRUE(IsNumber(line)) << radioId;
    EXPECT_GE(ToNumber(line), 7) << radioId;
    EXPECT_LE(ToNumber(line), 11) << radioId;
}

TEST(ClassBodies, HoldFourEntriesHeadedByTheirClasses) {
    std::vector<std::string_view> headings;
    // Collects the headings in hunter, ranger, force order, so each body owns four consecutive
    // places: 0 to 3, 4 to 7 and 8 to 11.
    for (int id : {kHunterRadio, kRangerRadio, kForceRadio})
        for (const auto& block : Blocks(Body(id)))
            headings.push_back(block.empty() ? std::string_view() : block.front());
    // Fatal, since the iterators and indexes below reach up to the twelfth heading.
    ASSERT_EQ(headings.size(), 12u);
    EXPECT_THAT(std::vector(headings.begin(), headings.begin() + 4),
                ElementsAre("■HUmar", "■HUnewarl", "■HUcast", "■HUcaseal"));
    EXPECT_THAT(std::vector(headings.begin() + 4, headings.begin() + 7),
                ElementsAre("■RAmar", "■RAmarl", "■RAcast"));
    // The fourth ranger is an android of its own name.
    EXPECT_TRUE(headings[7].starts_with("■RA")) << headings[7];
    EXPECT_TRUE(IsAndroid(headings[7])) << headings[7];
    EXPECT_NE(headings[7], "■RAcast");
    EXPECT_THAT(std::vector(headings.begin() + 8, headings.end()),
                ElementsAre("■FOmar", "■FOmarl", "■FOnewm", "■FOnewearl"));
}

TEST(ClassBodies, EveryEntryHasTheTenLinesBeforeItsClosingSection) {
    for (int id : {kHunterRadio, kRangerRadio, kForceRadio}) {
        for (const auto& block : Blocks(Body(id))) {
            const ClassEntryShape entry = SplitClassEntry(block);
            SCOPED_TRACE(std::string(entry.heading));
            // An entry too short to split has no limits, so this stops before they are indexed.
            ASSERT_EQ(entry.limits.size(), 9u) << id;
            EXPECT_TRUE(entry.heading.starts_with("■")) << id;
            EXPECT_EQ(entry.limits[0], "マテリアル限界") << id;
            const int pdmel = FieldNumber(entry.limits[1], "PDMELマテリアル合計");
            EXPECT_TRUE(pdmel == 150 || pdmel == 250) << id << ": " << entry.limits[1];
            EXPECT_EQ(FieldNumber(entry.limits[2], "HPマテリアル"), 125) << id;
            EXPECT_EQ(entry.limits[3], "基本ステータス限界値") << id;
            const char* stats[] = {"攻撃力", "防御力", "精神力", "命中力", "回避力"};
            for (int s = 0; s < 5; ++s) {
                // The five stats lie at limits[4] to limits[8]. A missing or misplaced one yields
                // -1 and fails the lower bound.
                const int value = FieldNumber(entry.limits[4 + s], stats[s]);
                EXPECT_GE(value, 0) << id << ": " << entry.limits[4 + s];
                EXPECT_LE(value, 1750) << id << ": " << entry.limits[4 + s];
                // Androids have no mind; everyone else has some of every stat.
                if (s == 2) {
                    // Works both ways: an android with a mind value fails, and so does anyone else
                    // without one.
                    EXPECT_EQ(value == 0, IsAndroid(entry.heading)) << id;
                } else {
                    EXPECT_GT(value, 0) << id << ": " << entry.limits[4 + s];
                }
            }
        }
    }
}

TEST(ClassBodies, ClosingSectionsTakeTheFormOfTheirClass) {
    int androids = 0;
    for (int id : {kHunterRadio, kRangerRadio, kForceRadio}) {
        for (const auto& block : Blocks(Body(id))) {
            const ClassEntryShape entry = SplitClassEntry(block);
            SCOPED_TRACE(std::string(entry.heading));
            // Androids are sorted out first, because they share the hunter and ranger bodies with
            // classes that have techniques.
            if (IsAndroid(entry.heading)) {
                ++androids;
                ASSERT_EQ(entry.closing.size(), 4u) << id;
                EXPECT_EQ(entry.closing[0], "トラップ");
                ExpectTrapLine(entry.closing[1], "ダメージ", id);
                ExpectTrapLine(entry.closing[2], "フリーズ", id);
                ExpectTrapLine(entry.closing[3], "コンフューズ", id);
            } else if (id == kForceRadio) {
                ASSERT_EQ(entry.closing.size(), 3u) << id;
                EXPECT_EQ(entry.closing[0], "テクニック");
                EXPECT_EQ(entry.closing[1], "　全習得可能");
                // A copy, because AfterPrefix shortens what it is given.
                std::string_view favoured = entry.closing[2];
                ASSERT_TRUE(AfterPrefix(favoured, "　得意テクニック：")) << favoured;
                ExpectList(favoured, id);
            } else {
                ASSERT_EQ(entry.closing.size(), 3u) << id;
                EXPECT_EQ(entry.closing[0], "テクニック");
                std::string_view levels = entry.closing[1];
                EXPECT_TRUE(AfterPrefix(levels, "　攻撃/補助テクニック")) << levels;
                // Searched for and not taken as a prefix, because the wording before it varies:
                // one line reads "テクニック各種：LV15", another "テクニック：LV20".
                EXPECT_NE(levels.find("：LV"), std::string_view::npos) << levels;
                EXPECT_NE(levels.find("まで　アンティ：LV"), std::string_view::npos) << levels;
                std::string_view unusable = entry.closing[2];
                ASSERT_TRUE(AfterPrefix(unusable, "　使用不可：")) << unusable;
                ExpectList(unusable, id);
            }
        }
    }
    // Two hunters and two rangers. The count also shows that the android branch was really taken.
    EXPECT_EQ(androids, 4);
}

TEST(ClassBodies, HumarEntryReadsAsDescribed) {
    const auto hunters = Blocks(Body(kHunterRadio));
    const auto rangers = Blocks(Body(kRangerRadio));
    ASSERT_EQ(hunters.size(), 4u);
    ASSERT_EQ(rangers.size(), 4u);
    // The iterators below start ten lines into these entries, so they must have at least that
    // many.
    ASSERT_GE(hunters[2].size(), 10u);
    ASSERT_GE(rangers[1].size(), 10u);
    // Pins one sample of each kind: the whole first hunter, then the closing sections of the
    // second ranger and of the third hunter, who is an android.
    EXPECT_THAT(hunters.front(),
                ElementsAre("■HUmar", "マテリアル限界", "　PDMELマテリアル合計：250",
                            "　HPマテリアル：125", "基本ステータス限界値", "　攻撃力：1397",
                            "　防御力：579", "　精神力：732", "　命中力：200", "　回避力：756",
                            "テクニック", "　攻撃/補助テクニック各種：LV15まで　アンティ：LV5",
                            "　使用不可：グランツ、メギド、シフタ、デバンド、リバーサー"));
    EXPECT_THAT(std::vector(rangers[1].begin() + 10, rangers[1].end()),
                ElementsAre("テクニック", "　攻撃/補助テクニック：LV20まで　アンティ：LV7",
                            "　使用不可：グランツ、メギド、リバーサー"));
    EXPECT_THAT(std::vector(hunters[2].begin() + 10, hunters[2].end()),
                ElementsAre("トラップ", "　ダメージ：LV11↑/+1", "　フリーズ：LV7↑/+1",
                            "　コンフューズ：LV7↑/+1"));
}

// --- weapon bodies ---

const std::vector<int> kWeaponIds = {kSaberRadio,      kSwordRadio,   kDaggerRadio, kPartisanRadio,
                                     kSlicerRadio,     kHandgunRadio, kRifleRadio,  kShotRadio,
                                     kMachinegunRadio, kCaneRadio,    kRodRadio,    kWandRadio};
// Includes the cane, rod and wand, whose blank fifth tier still carries the bonus field with "-"
// as its value.
const std::set<int> kBonusIds = {kSwordRadio, kShotRadio, kCaneRadio, kRodRadio, kWandRadio};
// The weapons whose fifth tier is a placeholder named NONE.
const std::set<int> kNoneTierIds = {kCaneRadio, kRodRadio, kWandRadio};

// The views point into the body. An absent bonus is nullopt, which differs from a bonus present
// but blank, given as "-".
struct TierValues {
    bool parsed = false;
    std::string_view colour, requirement, grindLimit, accuracy;
    std::optional<std::string_view> bonus;
};

// "<colour>フォトン　装備条件：r　強化限界：g　命中：a[　補正：b]"
TierValues ParseTierValues(std::string_view line) {
    TierValues values;
    const std::size_t photon = line.find("フォトン");
    if (photon == std::string_view::npos)
        return values;
    values.colour = line.substr(0, photon);
    line.remove_prefix(photon);
    const auto fields = Split(line, kWideSpace);
    // Four fields without a bonus, five with one.
    if (fields.size() != 4 && fields.size() != 5)
        return values;
    // Fails if anything stands between the word and the first full-width space.
    if (fields[0] != "フォトン")
        return values;
    std::string_view fieldValues[4];
    const std::string_view names[] = {"装備条件：", "強化限界：", "命中：", "補正："};
    for (std::size_t i = 1; i < fields.size(); ++i) {
        std::string_view field = fields[i];
        // Fields must come in this fixed order. Field i belongs to names[i - 1], because field 0
        // is the word already checked.
        if (!AfterPrefix(field, names[i - 1]) || field.empty())
            return values;
        fieldValues[i - 1] = field;
    }
    values.requirement = fieldValues[0];
    values.grindLimit = fieldValues[1];
    values.accuracy = fieldValues[2];
    if (fields.size() == 5)
        values.bonus = fieldValues[3];
    // Set last, so an early return leaves it false even though the colour may already be filled
    // in.
    values.parsed = true;
    return values;
}

// One of the given letters followed by digits, as in P82; a blank "-" is refused.
bool IsStatValue(std::string_view text, std::string_view letters) {
    return text.size() >= 2 && letters.find(text[0]) != std::string_view::npos &&
           IsNumber(text.substr(1));
}

// A letter, a sign and digits, as in E-10.
bool IsBonus(std::string_view text) {
    return text.size() >= 3 && std::string_view("PDMELH").find(text[0]) != std::string_view::npos &&
           (text[1] == '+' || text[1] == '-') && IsNumber(text.substr(2));
}

TEST(WeaponBodies, HaveFiveTiersInTheFivePhotonColours) {
    for (int id : kWeaponIds) {
        const auto tiers = Blocks(Body(id));
        ASSERT_EQ(tiers.size(), 5u) << id;
        std::vector<std::string_view> colours;
        for (const auto& tier : tiers) {
            // Fatal, because the value line is read next and a tier without one would be read out
            // of bounds.
            ASSERT_EQ(tier.size(), 2u) << id;
            const TierValues values = ParseTierValues(tier[1]);
            EXPECT_TRUE(values.parsed) << id << ": " << tier[1];
            colours.push_back(values.colour);
        }
        EXPECT_THAT(colours, ElementsAre("緑", "青", "紫", "赤", "黄")) << id;
        // The first tier is the weapon type itself.
        EXPECT_EQ(tiers[0][0], FindDataSheetCategory(id)->radioLabel) << id;
    }
}

TEST(WeaponBodies, CarryTheBonusFieldInAllTiersOrNone) {
    std::set<int> withBonus;
    for (int id : kWeaponIds) {
        int bonuses = 0;
        for (const auto& tier : Blocks(Body(id))) {
            ASSERT_EQ(tier.size(), 2u) << id;
            if (ParseTierValues(tier[1]).bonus)
                ++bonuses;
        }
        // A count between 1 and 4 means that the field was lost or added in some tiers only.
        EXPECT_TRUE(bonuses == 0 || bonuses == 5) << id << ": " << bonuses;
        if (bonuses == 5)
            withBonus.insert(id);
    }
    EXPECT_EQ(withBonus, kBonusIds);
}

TEST(WeaponBodies, ValuesAreWellFormedAndRiseTierByTier) {
    for (int id : kWeaponIds) {
        const auto tiers = Blocks(Body(id));
        ASSERT_EQ(tiers.size(), 5u) << id;
        // The blank fifth tier has no numbers to compare, so it is left out here and tested on its
        // own below.
        const std::size_t real = kNoneTierIds.count(id) ? 4 : 5;
        char stat = 0;
        // The starting values lie outside the expected ranges, so that the first tier passes the
        // comparisons. For the sword the requirement then runs 82, 169, 258, 316, 371, while the
        // grind limit runs 46, 32, 18, 16, 10.
        int lastRequirement = -1, lastGrind = 1000, lastAccuracy = -1;
        for (std::size_t t = 0; t < real; ++t) {
            const TierValues values = ParseTierValues(tiers[t][1]);
            SCOPED_TRACE(std::string(tiers[t][1]));
            ASSERT_TRUE(values.parsed) << id;
            EXPECT_NE(tiers[t][0], "NONE") << id;
            ASSERT_TRUE(IsStatValue(values.requirement, "PHM")) << id;
            // The first tier fixes the stat letter, and the later tiers must use the same one.
            if (stat == 0)
                stat = values.requirement[0];
            EXPECT_EQ(values.requirement[0], stat) << id;
            ASSERT_TRUE(IsNumber(values.grindLimit)) << id;
            ASSERT_TRUE(IsNumber(values.accuracy)) << id;
            if (values.bonus) {
                EXPECT_TRUE(IsBonus(*values.bonus)) << id;
            }
            const int requirement = ToNumber(values.requirement.substr(1));
            EXPECT_GT(requirement, lastRequirement) << id;
            // May stay equal from one tier to the next, unlike the two values that must rise.
            EXPECT_LE(ToNumber(values.grindLimit), lastGrind) << id;
            EXPECT_GT(ToNumber(values.accuracy), lastAccuracy) << id;
            lastRequirement = requirement;
            lastGrind = ToNumber(values.grindLimit);
            lastAccuracy = ToNumber(values.accuracy);
        }
    }
}

TEST(WeaponBodies, TechniqueWeaponsEndWithABlankFifthTier) {
    for (int id : kWeaponIds) {
        const auto tiers = Blocks(Body(id));
        ASSERT_EQ(tiers.size(), 5u) << id;
        const bool none = kNoneTierIds.count(id) > 0;
        EXPECT_EQ(tiers[4][0] == "NONE", none) << id;
        // Finds blank values only: in a negative bonus such as "：E-5" a letter stands between the
        // colon and the minus sign.
        EXPECT_EQ(Body(id).find("：-") != std::string_view::npos, none) << id;
        if (none) {
            EXPECT_EQ(tiers[4][1], "黄フォトン　装備条件：-　強化限界：-　命中：-　補正：-") << id;
        }
    }
}

TEST(WeaponBodies, SwordBodyReadsAsDescribed) {
    // Spells out one complete weapon body, 14 lines with the gaps, as a check on the exact wording
    // that the parser-based tests leave open.
    EXPECT_THAT(
        Lines(Body(kSwordRadio)),
        ElementsAre(
            "ソード", "緑フォトン　装備条件：P82　強化限界：46　命中：15　補正：E-5", "",
            "ギガッシュ", "青フォトン　装備条件：P169　強化限界：32　命中：18　補正：E-5", "",
            "ブレイカー", "紫フォトン　装備条件：P258　強化限界：18　命中：20　補正：E-10", "",
            "クレイモア", "赤フォトン　装備条件：P316　強化限界：16　命中：23　補正：E-10", "",
            "キャリバー", "黄フォトン　装備条件：P371　強化限界：10　命中：25　補正：E-10"));
}

// --- medical, armour and technique rows ---

TEST(MedicalBody, HasFourSectionsWithTwoTabsAfterTheHpItemsOnly) {
    const auto sections = Blocks(Body(kMedicalRadio));
    ASSERT_EQ(sections.size(), 4u);
    std::vector<std::size_t> itemCounts;
    for (const auto& section : sections) {
        ASSERT_GE(section.size(), 2u);
        EXPECT_TRUE(section[0].starts_with("■")) << section[0];
        EXPECT_EQ(section[0].find('\t'), std::string_view::npos) << section[0];
        itemCounts.push_back(section.size() - 1);
        // The HP items need two TABs and the items of the other sections one, so the heading
        // decides the expected run.
        const int tabs = section[0] == "■HP回復" ? 2 : 1;
        for (std::size_t i = 1; i < section.size(); ++i) {
            const TabbedRow row = SplitAtTabs(section[i]);
            // A row that SplitAtTabs refuses reports 0 TABs and so fails here too.
            EXPECT_EQ(row.tabs, tabs) << section[i];
            EXPECT_FALSE(row.name.starts_with(kWideSpace)) << section[i];
            EXPECT_FALSE(row.rest.empty()) << section[i];
        }
    }
    EXPECT_EQ(sections[0][0], "■HP回復");
    // Adds up to the 11 items in the 18 lines counted above.
    EXPECT_THAT(itemCounts, ElementsAre(3, 3, 2, 3));
    EXPECT_EQ(sections[0][1], "モノメイト\t\tHP小回復");
    EXPECT_EQ(sections[1][1], "モノフルイド\tTP小回復");
}

TEST(ArmourBodies, RowsHaveTheTabRunOfTheirName) {
    const std::set<std::string_view> oneTab = {"ホーリーネスアーマー", "セレスティアルアーマー",
                                               "アルティメットフレーム", "スピリチュアルシールド",
                                               "セレスティアルシールド"};
    const std::map<int, std::size_t> itemCounts = {
        {kArmourRadio, 12}, {kFrameRadio, 12}, {kShieldRadio, 11}, {kBarrierRadio, 10}};
    std::set<std::string_view> oneTabSeen;
    for (const auto& [id, count] : itemCounts) {
        const auto lines = Lines(Body(id));
        // The two extra lines are the one saying who can equip the items and the gap below it.
        ASSERT_EQ(lines.size(), count + 2) << id;
        EXPECT_TRUE(lines[0].starts_with("装備可能：HU、RA")) << lines[0];
        EXPECT_EQ(lines[0].find('\t'), std::string_view::npos) << lines[0];
        EXPECT_TRUE(lines[1].empty()) << id;
        // The radio label doubles as the ending that the item names in this body must have.
        const std::string_view kind = FindDataSheetCategory(id)->radioLabel;
        int lastLevel = -1;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            const TabbedRow row = SplitAtTabs(lines[i]);
            SCOPED_TRACE(std::string(lines[i]));
            // The first item, at index 2, takes three TABs, the listed long names one and the rest
            // two.
            const int tabs = i == 2 ? 3 : oneTab.count(row.name) ? 1 : 2;
            if (tabs == 1)
                oneTabSeen.insert(row.name);
            EXPECT_EQ(row.tabs, tabs) << id;
            EXPECT_TRUE(row.name.ends_with(kind)) << id;
            std::string_view level = row.rest;
            ASSERT_TRUE(AfterPrefix(level, "装備条件LV：")) << id;
            // Skips the comparison and leaves lastLevel at -1, so the next item may start at any
            // level.
            if (level == "-") {
                EXPECT_EQ(i, 2u) << id << ": only the first item can need no level";
                continue;
            }
            ASSERT_TRUE(IsNumber(level)) << id;
            EXPECT_GT(ToNumber(level), lastLevel) << id;
            lastLevel = ToNumber(level);
        }
    }
    // A listed name that no row has would otherwise go unnoticed.
    EXPECT_EQ(oneTabSeen, oneTab);
    EXPECT_TRUE(Body(kArmourRadio)
                    .starts_with("装備可能：HU、RA　装備不可能：FO\r\n\r\n"
                                 "アーマー\t\t\t装備条件LV：4\r\n"
                                 "サイアーマー\t\t装備条件LV：7\r\n"));
}

TEST(TechniqueBody, HasSixSectionsNineteenRowsAndAClosingNote) {
    const std::set<std::string_view> oneTab = {"ギフォイエ", "ラフォイエ", "リバーサー",
                                               "リューカー"};
    const auto blocks = Blocks(Body(kTechniqueRadio));
    // Six technique sections and the closing note.
    ASSERT_EQ(blocks.size(), 7u);
    std::size_t rows = 0;
    std::set<std::string_view> names;
    for (std::size_t b = 0; b < 6; ++b) {
        ASSERT_GE(blocks[b].size(), 2u) << b;
        EXPECT_TRUE(blocks[b][0].starts_with("■")) << blocks[b][0];
        EXPECT_TRUE(blocks[b][0].ends_with("テクニック")) << blocks[b][0];
        for (std::size_t i = 1; i < blocks[b].size(); ++i) {
            std::string_view line = blocks[b][i];
            SCOPED_TRACE(std::string(line));
            // The indent comes off first, so that the row's name can be compared with the list.
            ASSERT_TRUE(AfterPrefix(line, kWideSpace));
            const TabbedRow row = SplitAtTabs(line);
            EXPECT_EQ(row.tabs, oneTab.count(row.name) ? 1 : 2);
            EXPECT_TRUE(row.rest.ends_with("。"));
            names.insert(row.name);
            ++rows;
        }
    }
    EXPECT_EQ(rows, 19u);
    // With as many distinct names as rows, no technique appears twice.
    EXPECT_EQ(names.size(), 19u);
    for (std::string_view name : oneTab)
        EXPECT_TRUE(names.count(name)) << name;
    ASSERT_EQ(blocks[6].size(), 1u);
    EXPECT_TRUE(blocks[6][0].starts_with("※基礎知識…"));
    EXPECT_EQ(blocks[6][0].find('\t'), std::string_view::npos);
    // Index 6 counts from the top of the body and includes the heading.
    EXPECT_EQ(Lines(Body(kTechniqueRadio))[6],
              "　ギフォイエ\t術者を中心に円を描くように炎の壁を発生させる。");
}

// --- unit and version bodies ---

TEST(UnitBody, HasTwentySeriesOfUnitsJoinedByFullWidthSpaces) {
    const auto sections = Blocks(Body(kUnitRadio));
    ASSERT_EQ(sections.size(), 20u);
    std::size_t units = 0;
    for (const auto& section : sections) {
        ASSERT_EQ(section.size(), 2u);
        std::string_view heading = section[0];
        SCOPED_TRACE(std::string(heading));
        ASSERT_TRUE(AfterPrefix(heading, "■"));
        // "■パワー系/攻撃力上昇" gives the series "パワー系" and its effect "攻撃力上昇".
        const auto halves = Split(heading, "/");
        ASSERT_EQ(halves.size(), 2u);
        EXPECT_TRUE(halves[0].ends_with("系"));
        EXPECT_FALSE(halves[1].empty());
        for (std::string_view unit : Split(section[1], kWideSpace)) {
            const auto parts = Split(unit, "/");
            EXPECT_EQ(parts.size(), 2u) << unit;
            EXPECT_FALSE(parts.front().empty()) << unit;
            EXPECT_FALSE(parts.back().empty()) << unit;
            ++units;
        }
    }
    EXPECT_EQ(units, 48u);
    EXPECT_EQ(Body(kUnitRadio).find('\t'), std::string_view::npos);
    EXPECT_TRUE(Body(kUnitRadio)
                    .starts_with("■パワー系/攻撃力上昇\r\n"
                                 "ナイト/P+5　ジェネラル/P+10　オーガ/P+15\r\n\r\n"
                                 "■マインド系/精神力上昇\r\n"));
}

TEST(VersionBody, HasThreeVersionsWithTabIndentedNotes) {
    const auto lines = Lines(Body(kDifferencesRadio));
    ASSERT_EQ(lines.size(), 20u);
    std::vector<std::string_view> versions;
    // Set by a version line and cleared by the note after it, so the first note under a version
    // must give its nickname and later ones must start with a bullet or a remark sign.
    bool nicknameNext = false;
    for (std::string_view line : lines) {
        SCOPED_TRACE(std::string(line));
        // Fatal, because the first character is read next; it also means that this body has no
        // gaps.
        ASSERT_FALSE(line.empty());
        if (line[0] != '\t') {
            EXPECT_EQ(line.find('\t'), std::string_view::npos);
            versions.push_back(line);
            nicknameNext = true;
            continue;
        }
        line.remove_prefix(1);
        // Just one TAB may indent a note, and none may follow within its text.
        EXPECT_EQ(line.find('\t'), std::string_view::npos);
        if (nicknameNext) {
            EXPECT_TRUE(line.starts_with("通称"));
        } else {
            EXPECT_TRUE(line.starts_with("・") || line.starts_with("※"));
        }
        nicknameNext = false;
    }
    EXPECT_THAT(versions, ElementsAre("1.0", "1.1", "Plus"));
    // Looks at the body itself, because Lines has already dropped the final break.
    EXPECT_TRUE(Body(kDifferencesRadio).ends_with("\t・ミニゲームが追加してある\r\n"));
}

} // namespace
