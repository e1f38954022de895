// SPDX-License-Identifier: MIT
#include "section_id/result_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace talvenik;

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// One-letter names, one per ID: 'Z' is 90, so it adds 0, 'G' adds 1 and so on.
std::string NameFor(SectionId id) {
    const char letters[] = "ZGHIJABCDE";
    return std::string(1, letters[SectionIdDigit(id)]);
}

std::vector<int> Controls(std::span<const ControlText, ResultPanel::kWriteCount> writes) {
    std::vector<int> controls;
    for (const ControlText& w : writes)
        controls.push_back(w.control);
    return controls;
}

const std::vector<int> kNamedOrder = {1003, 1001, 1006, 1007, 1008, 1009, 1010, 1011, 1012,
                                      1013, 1014, 1015, 1016, 1017, 1018, 1019, 1021};
const std::vector<int> kEmptyOrder = {1003, 1001, 1019, 1006, 1007, 1008, 1009, 1010, 1011,
                                      1012, 1013, 1014, 1015, 1016, 1017, 1018, 1021};

const int kColouredRatioControls[] = {1007, 1008, 1009, 1010, 1012, 1013, 1014, 1016, 1017};

// Checks every text and colour of a panel that shows the given ID.
void ExpectShows(const ResultPanel& panel, SectionId id, std::string_view lengthText) {
    const SectionIdProfile& p = GetSectionIdProfile(id);
    SCOPED_TRACE(std::string(SectionIdName(id)));
    EXPECT_FALSE(panel.IsEmpty());
    EXPECT_EQ(panel.GetSectionId(), id);
    EXPECT_EQ(panel.GetText(1003), lengthText);
    EXPECT_EQ(panel.GetText(1001), SectionIdName(id));
    for (int k = 0; k < kWeaponClassCount; ++k)
        EXPECT_EQ(panel.GetText(1006 + k), std::to_string(p.ratios[static_cast<std::size_t>(k)]));
    EXPECT_EQ(panel.GetText(1018), p.remark);
    EXPECT_EQ(panel.GetText(1019), p.appraisalBonus);
    EXPECT_EQ(panel.GetText(1021), p.rareItems);

    EXPECT_EQ(panel.GetTextColour(1001), p.nameColour);
    for (int control : kColouredRatioControls) {
        const auto c = static_cast<WeaponClass>(control - 1006);
        const Rgb expected = p.highClass == c ? kRed : p.lowClass == c ? kBlue : kBlack;
        EXPECT_EQ(panel.GetTextColour(control), expected) << control;
    }
}

void ExpectEmpty(const ResultPanel& panel) {
    EXPECT_TRUE(panel.IsEmpty());
    EXPECT_EQ(panel.GetSectionId(), std::nullopt);
    EXPECT_EQ(panel.GetNameLength(), 0);
    EXPECT_EQ(panel.GetText(1003), "0");
    EXPECT_EQ(panel.GetText(1001), "-");
    EXPECT_EQ(panel.GetText(1019), "-");
    for (int control = 1006; control <= 1017; ++control)
        EXPECT_EQ(panel.GetText(control), "-") << control;
    EXPECT_EQ(panel.GetText(1018), "");
    EXPECT_EQ(panel.GetText(1021), "");
    EXPECT_EQ(panel.GetTextColour(1001), kBlack);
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
    EXPECT_EQ(panel.GetText(1014), "11");
    EXPECT_EQ(panel.GetTextColour(1014), kRed);
    EXPECT_EQ(panel.GetText(1010), "1");
    EXPECT_EQ(panel.GetTextColour(1010), kBlue);

    // WHITILL swaps exactly these two: Slicer red, Shot blue.
    panel.OnNameChanged(NameFor(SectionId::WHITILL));
    EXPECT_EQ(panel.GetTextColour(1010), kRed);
    EXPECT_EQ(panel.GetTextColour(1014), kBlue);
    ExpectShows(panel, SectionId::WHITILL, "1");

    panel.OnNameChanged(NameFor(SectionId::YELLOWBOZE));
    EXPECT_EQ(panel.GetTextColour(1001), (Rgb{255, 255, 0}));
    for (int control : kColouredRatioControls)
        EXPECT_EQ(panel.GetTextColour(control), kBlack) << control;

    panel.OnNameChanged(NameFor(SectionId::PURPLENUM));
    for (int control : kColouredRatioControls)
        EXPECT_NE(panel.GetTextColour(control), kBlue) << control;
    EXPECT_EQ(panel.GetTextColour(1013), kRed);

    panel.OnNameChanged(NameFor(SectionId::REDRIA));
    for (int control : kColouredRatioControls)
        EXPECT_NE(panel.GetTextColour(control), kRed) << control;
    EXPECT_EQ(panel.GetTextColour(1008), kBlue);
    EXPECT_EQ(panel.GetTextColour(1010), kBlack) << "REDRIA's Slicer has 10 but is not red";
}

TEST(ResultPanel, NoTextOfThePreviousIdStays) {
    ResultPanel panel;
    panel.OnNameChanged(NameFor(SectionId::BLUEFULL));
    const auto writes = panel.OnNameChanged(NameFor(SectionId::SKYLY));
    EXPECT_EQ(Controls(writes), kNamedOrder);
    ExpectShows(panel, SectionId::SKYLY, "1");
    const auto& old = GetSectionIdProfile(SectionId::BLUEFULL);
    EXPECT_NE(panel.GetText(1018), old.remark);
    EXPECT_NE(panel.GetText(1021), old.rareItems);
}

TEST(ResultPanel, FixedClassesAndOtherControlsKeepTheDefaultColour) {
    ResultPanel panel;
    for (const char* name : {"", "Z", "A", "Alice"}) {
        panel.OnNameChanged(name);
        for (int control :
             {1006, 1011, 1015, 1000, 1002, 1003, 1004, 1005, 1018, 1019, 1020, 1021, 0, -1, 102})
            EXPECT_EQ(panel.GetTextColour(control), std::nullopt) << name << " " << control;
    }
}

TEST(ResultPanel, LengthCountsBytes) {
    ResultPanel panel;
    panel.OnNameChanged("\x83\x41"); // one double-byte katakana
    EXPECT_EQ(panel.GetText(1003), "2");
    EXPECT_EQ(panel.GetSectionId(), SectionId::PINKAL);
    panel.OnNameChanged("\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41");
    EXPECT_EQ(panel.GetText(1003), "12");
    // The panel takes what it is given; the field, not the panel, keeps 12.
    panel.OnNameChanged(std::string(40, 'w'));
    EXPECT_EQ(panel.GetText(1003), "40");
    EXPECT_EQ(panel.GetSectionId(), SectionId::VIRIDIA);
}

TEST(ResultPanel, ANameWithAnEmbeddedNulIsStillNamed) {
    ResultPanel panel;
    panel.OnNameChanged(std::string_view("A\0B", 3));
    EXPECT_EQ(panel.GetText(1003), "3");
    EXPECT_EQ(panel.GetSectionId(), SectionId::GREENNILL); // 5 + 0 + 6 = 11
}

TEST(ResultPanel, AnotherLetterWithTheSameIdChangesOnlyTheLength) {
    ResultPanel panel;
    const auto first = panel.OnNameChanged("Alice");
    const std::vector<ControlText> before(first.begin(), first.end());
    const auto second = panel.OnNameChanged("Alice\t"); // a tab adds nothing
    for (std::size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i].control, before[i].control);
        if (second[i].control == 1003) {
            EXPECT_EQ(second[i].text, "6");
        } else {
            EXPECT_EQ(second[i].text, before[i].text) << second[i].control;
        }
    }
}

TEST(ResultPanel, TheNoneMarkerIsNeverShown) {
    ResultPanel panel;
    for (const char* name : {"", "Alice", "", "default"}) {
        for (const ControlText& w : panel.OnNameChanged(name))
            EXPECT_NE(w.text, "default") << name << " " << w.control;
    }
}

TEST(ResultPanel, UnknownControlsHaveNoText) {
    ResultPanel panel;
    panel.OnNameChanged("Alice");
    for (int control : {1000, 1002, 1004, 1005, 1020, 1022, 0, -5, 99999})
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
            const RatioClass expected = colour == kRed    ? RatioClass::High
                                        : colour == kBlue ? RatioClass::Low
                                                          : RatioClass::None;
            EXPECT_EQ(panel.GetRatioClass(control), expected) << control;
        }
        for (int control : {1001, 1003, 1005, 1018, 1019, 1021, 0, -1})
            EXPECT_EQ(panel.GetRatioClass(control), RatioClass::None) << control;
    }
    // An empty name has no ID, so no class either.
    panel.OnNameChanged("");
    for (int control = 1006; control <= 1017; ++control)
        EXPECT_EQ(panel.GetRatioClass(control), RatioClass::None) << control;
}
