// SPDX-License-Identifier: MIT
#include "section_id/result_panel.h"

#include "resources/main_dialog_ids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace talvenik;
using namespace talvenik::res::main_dialog;

namespace {

// Feeds names to a ResultPanel and checks what it would put on the dialog's controls.
// OnNameChanged takes the name's bytes and returns the complete list of texts to write, in an
// order that differs for named and empty panels; the getters then answer for single controls from
// the state it left. ExpectShows compares a panel with the profile of an ID, ExpectEmpty with the
// state without a name, and NameFor supplies a one-letter name for an ID. Several tests send more
// than one name to the same panel, so text or colour left over from an earlier name would show.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// One-letter names, one per ID: 'Z' is 90, so it adds 0, 'G' adds 1 and so on.
std::string NameFor(SectionId id) {
    // Indexed by digit, with each letter's code ending in that digit: 'J' is 74 for 4, and 'A' to
    // 'E' are 65 to 69 for 5 to 9. Reordering the letters would make the tests set a different ID
    // from the one they ask for.
    const char letters[] = "ZGHIJABCDE";
    return std::string(1, letters[SectionIdDigit(id)]);
}

// The span's extent is fixed at compile time, so the named and the empty list both have
// kWriteCount entries.
std::vector<int> Controls(std::span<const ControlText, ResultPanel::kWriteCount> writes) {
    std::vector<int> controls;
    for (const ControlText& w : writes)
        controls.push_back(w.control);
    return controls;
}

// Gives the control number of a weapon class's ratio, counted from kFirstRatioCell in class order:
// Shot is class 8, so 1006 + 8 = 1014.
constexpr int Cell(WeaponClass c) {
    return ResultPanel::RatioControl(c);
}

// The order for a name that is not empty: the bonus comes after the ratios and the remark. The
// tests compare whole lists, so moving one write in the panel means moving it here.
const std::vector<int> kNamedOrder = {
    kNameSizeDisplay,       kSectionIdDisplay, RatioCell(0),  RatioCell(1),  RatioCell(2),
    RatioCell(3),           RatioCell(4),      RatioCell(5),  RatioCell(6),  RatioCell(7),
    RatioCell(8),           RatioCell(9),      RatioCell(10), RatioCell(11), kRemarkDisplay,
    kAppraisalBonusDisplay, kRareItemsField};
// The same seventeen controls for an empty name, except that the bonus moves up to third place,
// ahead of the ratios.
const std::vector<int> kEmptyOrder = {
    kNameSizeDisplay, kSectionIdDisplay, kAppraisalBonusDisplay, RatioCell(0),  RatioCell(1),
    RatioCell(2),     RatioCell(3),      RatioCell(4),           RatioCell(5),  RatioCell(6),
    RatioCell(7),     RatioCell(8),      RatioCell(9),           RatioCell(10), RatioCell(11),
    kRemarkDisplay,   kRareItemsField};

// Saber, Handgun and Cane are left out, since GetTextColour returns nullopt for them whatever the
// name.
const int kColouredRatioControls[] = {
    Cell(WeaponClass::Sword),  Cell(WeaponClass::Dagger), Cell(WeaponClass::Partisan),
    Cell(WeaponClass::Slicer), Cell(WeaponClass::Rifle),  Cell(WeaponClass::Machinegun),
    Cell(WeaponClass::Shot),   Cell(WeaponClass::Rod),    Cell(WeaponClass::Wand)};

// Checks every text and colour of a panel that shows the given ID.
void ExpectShows(const ResultPanel& panel, SectionId id, std::string_view lengthText) {
    const SectionIdProfile& p = GetSectionIdProfile(id);
    SCOPED_TRACE(std::string(SectionIdName(id)));
    EXPECT_FALSE(panel.IsEmpty());
    EXPECT_EQ(panel.GetSectionId(), id);
    EXPECT_EQ(panel.GetText(kNameSizeDisplay), lengthText);
    EXPECT_EQ(panel.GetText(kSectionIdDisplay), SectionIdName(id));
    for (int k = 0; k < kWeaponClassCount; ++k)
        EXPECT_EQ(panel.GetText(RatioCell(k)),
                  std::to_string(p.ratios[static_cast<std::size_t>(k)]));
    EXPECT_EQ(panel.GetText(kRemarkDisplay), p.remark);
    EXPECT_EQ(panel.GetText(kAppraisalBonusDisplay), p.appraisalBonus);
    EXPECT_EQ(panel.GetText(kRareItemsField), p.rareItems);

    EXPECT_EQ(panel.GetTextColour(kSectionIdDisplay), p.nameColour);
    for (int control : kColouredRatioControls) {
        const auto c = static_cast<WeaponClass>(control - kFirstRatioCell);
        // High is asked first, then low; an ID may lack either, as REDRIA has no high class and
        // PURPLENUM no low one. The ratio's number plays no part: the class set in the profile
        // decides.
        const Rgb expected = p.highClass == c ? kRed : p.lowClass == c ? kBlue : kBlack;
        EXPECT_EQ(panel.GetTextColour(control), expected) << control;
    }
}

void ExpectEmpty(const ResultPanel& panel) {
    EXPECT_TRUE(panel.IsEmpty());
    EXPECT_EQ(panel.GetSectionId(), std::nullopt);
    EXPECT_EQ(panel.GetNameLength(), 0);
    EXPECT_EQ(panel.GetText(kNameSizeDisplay), "0");
    EXPECT_EQ(panel.GetText(kSectionIdDisplay), "-");
    EXPECT_EQ(panel.GetText(kAppraisalBonusDisplay), "-");
    for (int control = kFirstRatioCell; control <= kLastRatioCell; ++control)
        EXPECT_EQ(panel.GetText(control), "-") << control;
    EXPECT_EQ(panel.GetText(kRemarkDisplay), "");
    EXPECT_EQ(panel.GetText(kRareItemsField), "");
    // Black, not nullopt: these controls keep a colour of their own even without a name.
    EXPECT_EQ(panel.GetTextColour(kSectionIdDisplay), kBlack);
    for (int control : kColouredRatioControls)
        EXPECT_EQ(panel.GetTextColour(control), kBlack) << control;
}

} // namespace

TEST(ResultPanel, StartsEmptyWithTheTemplateTexts) {
    ResultPanel panel;
    ExpectEmpty(panel);
}

TEST(ResultPanel, NamedWritesEveryControlInOrder) {
    ResultPanel panel;
    const auto writes = panel.OnNameChanged("Alice");
    EXPECT_EQ(Controls(writes), kNamedOrder);
    // The list holds exactly the texts the panel then reports.
    for (const ControlText& w : writes)
        EXPECT_EQ(w.text, panel.GetText(w.control)) << w.control;
    EXPECT_EQ(writes[0].text, "5");
    EXPECT_EQ(writes[1].text, "YELLOWBOZE");
    EXPECT_EQ(panel.GetNameBytes(), "Alice");
    EXPECT_EQ(panel.GetNameLength(), 5);
    ExpectShows(panel, SectionId::YELLOWBOZE, "5");
}

TEST(ResultPanel, ClearingWritesTheEmptyTextsInOrder) {
    ResultPanel panel;
    panel.OnNameChanged("Alice");
    const auto writes = panel.OnNameChanged("");
    EXPECT_EQ(Controls(writes), kEmptyOrder);
    for (const ControlText& w : writes)
        EXPECT_EQ(w.text, panel.GetText(w.control)) << w.control;
    EXPECT_EQ(panel.GetNameBytes(), "");
    ExpectEmpty(panel);
}

TEST(ResultPanel, EveryIdShowsItsProfileAndColours) {
    ResultPanel panel;
    for (int d = 0; d < kSectionIdCount; ++d) {
        const SectionId id = *SectionIdFromDigit(d);
        panel.OnNameChanged(NameFor(id));
        ExpectShows(panel, id, "1");
    }
}

TEST(ResultPanel, HighlightsFollowAChangeOfId) {
    ResultPanel panel;
    panel.OnNameChanged(NameFor(SectionId::VIRIDIA));
    EXPECT_EQ(panel.GetText(Cell(WeaponClass::Shot)), "11");
    EXPECT_EQ(panel.GetTextColour(Cell(WeaponClass::Shot)), kRed);
    EXPECT_EQ(panel.GetText(Cell(WeaponClass::Slicer)), "1");
    EXPECT_EQ(panel.GetTextColour(Cell(WeaponClass::Slicer)), kBlue);

    // WHITILL swaps exactly these two: Slicer red, Shot blue.
    panel.OnNameChanged(NameFor(SectionId::WHITILL));
    EXPECT_EQ(panel.GetTextColour(Cell(WeaponClass::Slicer)), kRed);
    EXPECT_EQ(panel.GetTextColour(Cell(WeaponClass::Shot)), kBlue);
    ExpectShows(panel, SectionId::WHITILL, "1");

    // YELLOWBOZE has neither a high nor a low class, so both highlights left by WHITILL must go
    // back to black.
    panel.OnNameChanged(NameFor(SectionId::YELLOWBOZE));
    EXPECT_EQ(panel.GetTextColour(kSectionIdDisplay), (Rgb{255, 255, 0}));
    for (int control : kColouredRatioControls)
        EXPECT_EQ(panel.GetTextColour(control), kBlack) << control;

    // PURPLENUM has a high class but no low one; REDRIA below is the reverse.
    panel.OnNameChanged(NameFor(SectionId::PURPLENUM));
    for (int control : kColouredRatioControls)
        EXPECT_NE(panel.GetTextColour(control), kBlue) << control;
    EXPECT_EQ(panel.GetTextColour(Cell(WeaponClass::Machinegun)), kRed);

    panel.OnNameChanged(NameFor(SectionId::REDRIA));
    for (int control : kColouredRatioControls)
        EXPECT_NE(panel.GetTextColour(control), kRed) << control;
    EXPECT_EQ(panel.GetTextColour(Cell(WeaponClass::Dagger)), kBlue);
    EXPECT_EQ(panel.GetTextColour(Cell(WeaponClass::Slicer)), kBlack)
        << "REDRIA's Slicer has 10 but is not red";
}

TEST(ResultPanel, NoTextOfThePreviousIdStays) {
    ResultPanel panel;
    panel.OnNameChanged(NameFor(SectionId::BLUEFULL));
    const auto writes = panel.OnNameChanged(NameFor(SectionId::SKYLY));
    EXPECT_EQ(Controls(writes), kNamedOrder);
    ExpectShows(panel, SectionId::SKYLY, "1");
    const auto& old = GetSectionIdProfile(SectionId::BLUEFULL);
    EXPECT_NE(panel.GetText(kRemarkDisplay), old.remark);
    EXPECT_NE(panel.GetText(kRareItemsField), old.rareItems);
}

TEST(ResultPanel, FixedClassesAndOtherControlsKeepTheDefaultColour) {
    ResultPanel panel;
    // An empty panel and three IDs, VIRIDIA, PINKAL and YELLOWBOZE, must all answer nullopt, which
    // stands for the default colour and is not the same as the black of a ratio that can be
    // highlighted.
    for (const char* name : {"", "Z", "A", "Alice"}) {
        panel.OnNameChanged(name);
        // The three fixed classes, the other controls, the numbers between
        // them that name none, and numbers far off.
        for (int control :
             {Cell(WeaponClass::Saber), Cell(WeaponClass::Handgun), Cell(WeaponClass::Cane),
              kNameField, kSectionIdDisplay + 1, kNameSizeDisplay, kNameSizeDisplay + 1,
              kNameSizeDisplay + 2, kRemarkDisplay, kAppraisalBonusDisplay,
              kAppraisalBonusDisplay + 1, kRareItemsField, 0, -1, kTemplateId})
            EXPECT_EQ(panel.GetTextColour(control), std::nullopt) << name << " " << control;
    }
}

TEST(ResultPanel, LengthCountsBytes) {
    ResultPanel panel;
    panel.OnNameChanged("\x83\x41"); // one double-byte katakana
    EXPECT_EQ(panel.GetText(kNameSizeDisplay), "2");
    // Two bytes but one character, whose value comes from the trail byte 0x41: 65 ends in 5.
    EXPECT_EQ(panel.GetSectionId(), SectionId::PINKAL);
    panel.OnNameChanged("\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41");
    EXPECT_EQ(panel.GetText(kNameSizeDisplay), "12");
    // The panel takes what it is given; the field, not the panel, keeps 12.
    panel.OnNameChanged(std::string(40, 'w'));
    EXPECT_EQ(panel.GetText(kNameSizeDisplay), "40");
    // 40 times 9 is 360, which ends in 0.
    EXPECT_EQ(panel.GetSectionId(), SectionId::VIRIDIA);
}

TEST(ResultPanel, ANameWithAnEmbeddedNulIsStillNamed) {
    ResultPanel panel;
    // The explicit length 3 is needed: built from the literal alone, the view would end at the
    // zero byte and hold just "A".
    panel.OnNameChanged(std::string_view("A\0B", 3));
    EXPECT_EQ(panel.GetText(kNameSizeDisplay), "3");
    EXPECT_EQ(panel.GetSectionId(), SectionId::GREENNILL); // 5 + 0 + 6 = 11
}

TEST(ResultPanel, AnotherLetterWithTheSameIdChangesOnlyTheLength) {
    ResultPanel panel;
    const auto first = panel.OnNameChanged("Alice");
    // A copy, so that the first list stays available for comparison whatever the second call does
    // with the one it returned.
    const std::vector<ControlText> before(first.begin(), first.end());
    const auto second = panel.OnNameChanged("Alice\t"); // a tab adds nothing
    for (std::size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i].control, before[i].control);
        if (second[i].control == kNameSizeDisplay) {
            EXPECT_EQ(second[i].text, "6");
        } else {
            EXPECT_EQ(second[i].text, before[i].text) << second[i].control;
        }
    }
}

TEST(ResultPanel, TheNoneMarkerIsNeverShown) {
    ResultPanel panel;
    // The last name is the marker word itself. It has an ID like any other name, as its values sum
    // to 31, and its length and profile reach the controls, not the word.
    for (const char* name : {"", "Alice", "", "default"}) {
        for (const ControlText& w : panel.OnNameChanged(name))
            EXPECT_NE(w.text, "default") << name << " " << w.control;
    }
}

TEST(ResultPanel, UnknownControlsHaveNoText) {
    ResultPanel panel;
    panel.OnNameChanged("Alice");
    // An unknown number gives an empty text instead of an error. The remark and the rare items of
    // an empty panel read the same, so an empty text alone does not tell that a control is
    // unknown.
    for (int control :
         {kNameField, kSectionIdDisplay + 1, kNameSizeDisplay + 1, kNameSizeDisplay + 2,
          kAppraisalBonusDisplay + 1, kMagFeedButton, 0, -5, 99999})
        EXPECT_EQ(panel.GetText(control), "") << control;
}

TEST(ResultPanel, RatioClassesAreTheRatiosDrawnRedAndBlue) {
    ResultPanel panel;
    // alice is VIRIDIA: Shot 11 in the high class, Slicer 1 in the low one.
    panel.OnNameChanged("alice");
    ASSERT_EQ(panel.GetSectionId(), SectionId::VIRIDIA);
    EXPECT_EQ(panel.GetRatioClass(1014), RatioClass::High);
    EXPECT_EQ(panel.GetRatioClass(1010), RatioClass::Low);
    for (int control = 1006; control <= 1017; ++control) {
        if (control != 1014 && control != 1010) {
            EXPECT_EQ(panel.GetRatioClass(control), RatioClass::None) << control;
        }
    }
    // For every ID, the class is what the colour shows, and nothing else has one.
    for (int d = 0; d < kSectionIdCount; ++d) {
        const SectionId id = *SectionIdFromDigit(d);
        SCOPED_TRACE(std::string(SectionIdName(id)));
        panel.OnNameChanged(NameFor(id));
        for (int control = 1006; control <= 1017; ++control) {
            const std::optional<Rgb> colour = panel.GetTextColour(control);
            // An optional without a value equals neither colour, so the three classes that have no
            // colour fall through to None, the same as black ones.
            const RatioClass expected = colour == kRed    ? RatioClass::High
                                        : colour == kBlue ? RatioClass::Low
                                                          : RatioClass::None;
            EXPECT_EQ(panel.GetRatioClass(control), expected) << control;
        }
        // 1005 and 1018 lie right beside the ratio cells and guard both ends of their range.
        for (int control : {1001, 1003, 1005, 1018, 1019, 1021, 0, -1})
            EXPECT_EQ(panel.GetRatioClass(control), RatioClass::None) << control;
    }
    // An empty name has no ID, so no class either.
    panel.OnNameChanged("");
    for (int control = 1006; control <= 1017; ++control)
        EXPECT_EQ(panel.GetRatioClass(control), RatioClass::None) << control;
}
