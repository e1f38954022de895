// SPDX-License-Identifier: MIT
// What the windows rely on in their own templates.

#include "tests/resources/template_test_support.h"

#include "resources/about_dialog_ids.h"
#include "resources/data_sheet_dialog_ids.h"
#include "resources/element_list_dialog_ids.h"
#include "resources/mag_feed_dialog_ids.h"
#include "resources/main_dialog_ids.h"
#include "resources/resource_ids.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace talvenik::res::test {
namespace {

// Reads the dialog templates as data and checks the kinds, styles, texts and places of their
// controls. A test fetches a template with Dialog, then picks controls by id through Control or by
// kind through OfKind; controls with the id -1 are reached by kind, text or position. Has tests
// style flags, Inside and Overlap compare rectangles, and Lines splits the texts that hold several
// lines. The order of the controls matters too: the first tab stop and the radio group are both
// judged by it.
std::vector<std::string_view> Lines(std::string_view text, std::string_view separator) {
    // The pieces are views into the caller's text, not copies, so that text must outlive them.
    std::vector<std::string_view> lines;
    // The separator must not be empty: find would return 0 on each pass and the loop would not
    // end. With "\n", the text "a\n\nb" gives "a", "" and "b", and an empty text gives one empty
    // line, so the result has at least one element.
    for (;;) {
        const auto at = text.find(separator);
        // On the last piece at is npos, and substr then takes all that is left.
        lines.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return lines;
        // Skips the whole separator, two bytes for "\r\n", so none of it leaks into the next line.
        text.remove_prefix(at + separator.size());
    }
}

// --- main window ---

TEST(MainWindowTemplate, NameFieldHasABorderAndStopsAtItsEdge) {
    const ControlTemplate* name =
        Control(Dialog(main_dialog::kTemplateId), main_dialog::kNameField);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->kind, ControlKind::Edit);
    EXPECT_TRUE(Has(name->style, kBorder));
    EXPECT_TRUE(Has(name->style, kTabStop));
    // Without this flag an edit field takes no more characters once the text reaches its right
    // edge; with it the text would scroll on.
    EXPECT_FALSE(Has(name->style, kAutoHScroll));
    EXPECT_FALSE(Has(name->style, kMultiLine));
}

TEST(MainWindowTemplate, NameFieldIsTheFirstTabStop) {
    const auto& controls = Dialog(main_dialog::kTemplateId).controls;
    // Tab order follows template order, so a control put before the name field can take the first
    // focus. Hidden controls are passed over because they cannot receive it.
    const auto first = std::find_if(controls.begin(), controls.end(), [](const auto& c) {
        return Has(c.style, kTabStop) && !Has(c.style, kHidden);
    });
    ASSERT_NE(first, controls.end());
    EXPECT_EQ(first->id, main_dialog::kNameField);
}

TEST(MainWindowTemplate, RareItemListIsAReadOnlyMultiLineFieldWithoutBorder) {
    const ControlTemplate* rare =
        Control(Dialog(main_dialog::kTemplateId), main_dialog::kRareItemsField);
    ASSERT_NE(rare, nullptr);
    EXPECT_EQ(rare->kind, ControlKind::Edit);
    for (Style flag : {kMultiLine, kReadOnly, kVScroll, kWantReturn, kTabStop})
        EXPECT_TRUE(Has(rare->style, flag)) << flag;
    EXPECT_FALSE(Has(rare->style, kBorder));
    EXPECT_FALSE(Has(rare->style, kHScroll));
}

// The result panel writes these controls; the twelve ratio cells are
// numbered by weapon class and sit inside a frame, like the remark and the
// rare list.
TEST(MainWindowTemplate, ResultControlsExistInsideTheirFrames) {
    const DialogTemplate& dialog = Dialog(main_dialog::kTemplateId);
    const auto frames = OfKind(dialog, ControlKind::GroupBox);
    for (int id : {main_dialog::kSectionIdDisplay, main_dialog::kNameSizeDisplay,
                   main_dialog::kAppraisalBonusDisplay, main_dialog::kRemarkDisplay})
        EXPECT_NE(Control(dialog, id), nullptr) << id;
    // The controls that must lie in a frame: these two and the ratio cells added below. The other
    // displays looked up above need only exist.
    std::vector<int> framed = {main_dialog::kRemarkDisplay, main_dialog::kRareItemsField};
    for (int k = 0; k < main_dialog::kRatioCellCount; ++k)
        framed.push_back(main_dialog::RatioCell(k));
    for (int id : framed) {
        const ControlTemplate* control = Control(dialog, id);
        ASSERT_NE(control, nullptr) << id;
        // Any one group box will do; the test does not tie a control to a particular frame.
        const bool inFrame = std::any_of(frames.begin(), frames.end(),
                                         [&](const auto* f) { return Inside(*control, *f); });
        EXPECT_TRUE(inFrame) << id;
        // Picks the ratio cells out of the mixed list by their id range, as the remark and the
        // rare list have other kinds and texts. A cell whose id fell outside the range would skip
        // these three checks.
        if (id >= main_dialog::kFirstRatioCell && id <= main_dialog::kLastRatioCell) {
            EXPECT_EQ(control->kind, ControlKind::Static) << id;
            EXPECT_EQ(control->text, "-") << id;
            EXPECT_TRUE(Has(control->style, kSunken)) << id;
        }
    }
}

TEST(MainWindowTemplate, ColumnCaptionsBreakLinesWithBareLineFeeds) {
    int multiLine = 0;
    for (const ControlTemplate& control : Dialog(main_dialog::kTemplateId).controls) {
        EXPECT_EQ(control.text.find('\r'), std::string_view::npos) << control.text;
        if (control.text.find('\n') != std::string_view::npos) {
            ++multiLine;
            // Every caption line is followed by one empty line.
            const auto lines = Lines(control.text, "\n");
            // Text stands at even indexes and nothing at odd ones: "a\n\nb\n" splits into "a", "",
            // "b", "".
            for (std::size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(lines[i].empty(), i % 2 == 1) << control.text;
        }
    }
    // Without this count the test would also pass if no caption had a line feed at all.
    EXPECT_EQ(multiLine, 4);
}

TEST(MainWindowTemplate, HiddenCancelIsNotADefaultButton) {
    const ControlTemplate* cancel =
        Control(Dialog(main_dialog::kTemplateId), main_dialog::kCancelButton);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(Has(cancel->style, kHidden));
    EXPECT_FALSE(Has(cancel->style, kDefault));
    // Hidden but still enabled, unlike the OK button of the mag feed timer, which must be both
    // hidden and disabled.
    EXPECT_FALSE(Has(cancel->style, kDisabled));
}

// --- mag feed timer ---

TEST(MagFeedTemplate, BoundControlsHaveTheKindsTheDialogExpects) {
    const DialogTemplate& dialog = Dialog(mag_feed_dialog::kTemplateId);
    const struct {
        int id;
        ControlKind kind;
    } bound[] = {
        {mag_feed_dialog::kSkipBox, ControlKind::CheckBox},
        {mag_feed_dialog::kPeriodDisplay, ControlKind::Static},
        {mag_feed_dialog::kElapsedDisplay, ControlKind::Static},
        {mag_feed_dialog::kLongestIntervalLabel, ControlKind::Static},
        {mag_feed_dialog::kShortestIntervalLabel, ControlKind::Static},
        {mag_feed_dialog::kIntervalSlider, ControlKind::Slider},
        {mag_feed_dialog::kStartStopButton, ControlKind::PushButton},
        {mag_feed_dialog::kRepeatBox, ControlKind::CheckBox},
    };
    for (const auto& b : bound) {
        const ControlTemplate* control = Control(dialog, b.id);
        // Fatal for each row, so a missing control stops the test before its kind is read.
        ASSERT_NE(control, nullptr) << b.id;
        EXPECT_EQ(control->kind, b.kind) << b.id;
        EXPECT_FALSE(Has(control->style, kHidden | kDisabled)) << b.id;
    }
    // Needs no null check of its own: the slider is a row of the table, and the loop has already
    // stopped the test if it was missing.
    const ControlTemplate* slider = Control(dialog, mag_feed_dialog::kIntervalSlider);
    EXPECT_TRUE(Has(slider->style, kNoTicks));
    EXPECT_TRUE(Has(slider->style, kBothSides));
    EXPECT_TRUE(Has(slider->style, kTabStop));
}

TEST(MagFeedTemplate, OkCanNeitherBeSeenNorPressed) {
    const ControlTemplate* ok =
        Control(Dialog(mag_feed_dialog::kTemplateId), mag_feed_dialog::kOkButton);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(Has(ok->style, kHidden));
    // Hiding only takes the button out of sight; an enabled one could still be pressed from code,
    // so both flags are needed.
    EXPECT_TRUE(Has(ok->style, kDisabled));
}

// --- element list ---

TEST(ElementListTemplate, ElevenBlocksOfHeadingAndTabbedTiers) {
    // The totals are checked after the loop, so a lost block is noticed even when those left are
    // all well formed.
    int blocks = 0, fourTiers = 0;
    for (const ControlTemplate& control : Dialog(element_list_dialog::kTemplateId).controls) {
        if (control.kind != ControlKind::Static)
            continue;
        ++blocks;
        SCOPED_TRACE(std::string(control.text));
        // The blocks share the id -1, so they can be told apart only by their heading or their
        // order.
        EXPECT_EQ(control.id, -1);
        EXPECT_TRUE(Has(control.style, kLeft)); // wraps inside its box
        EXPECT_EQ(control.text.find('\r'), std::string_view::npos);
        const auto lines = Lines(control.text, "\n");
        // A heading and at least two tiers, the smallest block there is.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_TRUE(lines[0].starts_with("属性："));
        EXPECT_FALSE(lines[0].starts_with("\t") || lines[0].ends_with("\t"));
        for (std::size_t i = 1; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].starts_with("\t")) << i;
            EXPECT_TRUE(lines[i].ends_with("）")) << i;
            // The search starts behind the TAB at index 0, so only a second TAB is found.
            EXPECT_EQ(lines[i].find('\t', 1), std::string_view::npos) << i;
            EXPECT_NE(lines[i].find("（"), std::string_view::npos) << i;
        }
        const std::size_t tiers = lines.size() - 1;
        // Three headings have their own tier counts; the rest are expected to have four.
        if (lines[0] == "属性：吸収（EXP）" || lines[0] == "属性：強攻撃") {
            EXPECT_EQ(tiers, 3u);
        } else if (lines[0] == "属性：強制低下") {
            EXPECT_EQ(tiers, 2u);
        } else {
            // Adds 1 for a block of exactly four tiers. Of 11 blocks, 3 are handled above, which
            // leaves the 8 expected below.
            fourTiers += tiers == 4;
        }
    }
    EXPECT_EQ(blocks, 11);
    EXPECT_EQ(fourTiers, 8);
}

TEST(ElementListTemplate, BlocksDoNotOverlap) {
    const auto blocks = OfKind(Dialog(element_list_dialog::kTemplateId), ControlKind::Static);
    // Starting j behind i compares each pair once and no block with itself; 11 blocks make 55
    // pairs.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = i + 1; j < blocks.size(); ++j)
            EXPECT_FALSE(Overlap(*blocks[i], *blocks[j]))
                << blocks[i]->text << " / " << blocks[j]->text;
}

// --- data sheet ---

TEST(DataSheetTemplate, TwentyThreeRadiosWithTheCategoryIds) {
    std::vector<int> ids;
    for (const ControlTemplate* radio :
         OfKind(Dialog(data_sheet_dialog::kTemplateId), ControlKind::RadioButton))
        ids.push_back(radio->id);
    // Sorting takes template order out of the comparison, so the expected list must stand in
    // ascending order of id. A duplicate stays in the vector and fails the comparison just as a
    // missing radio does.
    std::sort(ids.begin(), ids.end());
    const std::vector<int> expected = {
        data_sheet_dialog::kHunterRadio,     data_sheet_dialog::kRangerRadio,
        data_sheet_dialog::kForceRadio,      data_sheet_dialog::kSaberRadio,
        data_sheet_dialog::kSwordRadio,      data_sheet_dialog::kDaggerRadio,
        data_sheet_dialog::kPartisanRadio,   data_sheet_dialog::kSlicerRadio,
        data_sheet_dialog::kHandgunRadio,    data_sheet_dialog::kRifleRadio,
        data_sheet_dialog::kShotRadio,       data_sheet_dialog::kMachinegunRadio,
        data_sheet_dialog::kCaneRadio,       data_sheet_dialog::kRodRadio,
        data_sheet_dialog::kWandRadio,       data_sheet_dialog::kMedicalRadio,
        data_sheet_dialog::kArmourRadio,     data_sheet_dialog::kFrameRadio,
        data_sheet_dialog::kShieldRadio,     data_sheet_dialog::kBarrierRadio,
        data_sheet_dialog::kUnitRadio,       data_sheet_dialog::kTechniqueRadio,
        data_sheet_dialog::kDifferencesRadio};
    EXPECT_EQ(ids, expected);
}

// One group from the first radio to the legend, so that choosing one radio
// clears the other 22.
TEST(DataSheetTemplate, RadiosFrameAndFieldFormOneGroup) {
    const auto& controls = Dialog(data_sheet_dialog::kTemplateId).controls;
    // The legend has no id of its own, so it is found as the first static in the template. A
    // static placed earlier would be taken for it and cut the checked range short.
    const auto legend = std::find_if(controls.begin(), controls.end(),
                                     [](const auto& c) { return c.kind == ControlKind::Static; });
    ASSERT_NE(legend, controls.end());
    EXPECT_EQ(legend->id, -1);
    // The group flag opens a new group, so the one holding the radios ends just before the legend.
    EXPECT_TRUE(Has(legend->style, kGroup));
    for (auto it = controls.begin(); it != legend; ++it)
        EXPECT_FALSE(Has(it->style, kGroup)) << it->id;
    EXPECT_EQ(controls.front().id, data_sheet_dialog::kHunterRadio);
}

TEST(DataSheetTemplate, RadiosSitAboveTheFrameAndTheFieldInsideIt) {
    const DialogTemplate& dialog = Dialog(data_sheet_dialog::kTemplateId);
    const ControlTemplate* frame = Control(dialog, data_sheet_dialog::kCaptionFrame);
    const ControlTemplate* field = Control(dialog, data_sheet_dialog::kBodyField);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(frame->kind, ControlKind::GroupBox);
    EXPECT_EQ(frame->text, "Static");
    EXPECT_TRUE(Inside(*field, *frame));
    const auto radios = OfKind(dialog, ControlKind::RadioButton);
    for (std::size_t i = 0; i < radios.size(); ++i) {
        // y + cy is the lower edge. It may touch the frame: a radio at y 10 with height 10 still
        // passes when the frame starts at 20.
        EXPECT_LE(radios[i]->y + radios[i]->cy, frame->y) << radios[i]->id;
        for (std::size_t j = i + 1; j < radios.size(); ++j)
            EXPECT_FALSE(Overlap(*radios[i], *radios[j]))
                << radios[i]->id << " / " << radios[j]->id;
    }
}

TEST(DataSheetTemplate, BodyFieldScrollsOnlyDownwardsWithoutBorderOrTabStop) {
    const ControlTemplate* field =
        Control(Dialog(data_sheet_dialog::kTemplateId), data_sheet_dialog::kBodyField);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->kind, ControlKind::Edit);
    for (Style flag : {kMultiLine, kReadOnly, kAutoVScroll, kVScroll})
        EXPECT_TRUE(Has(field->style, flag)) << flag;
    for (Style flag : {kBorder, kTabStop, kHScroll, kAutoHScroll})
        EXPECT_FALSE(Has(field->style, flag)) << flag;
}

TEST(DataSheetTemplate, LegendIsTwoLinesJoinedByCrLf) {
    const auto statics = OfKind(Dialog(data_sheet_dialog::kTemplateId), ControlKind::Static);
    // Fatal, because front() on an empty list is undefined. It also means that the legend is the
    // only static here.
    ASSERT_EQ(statics.size(), 1u);
    const ControlTemplate& legend = *statics.front();
    EXPECT_TRUE(Has(legend.style, kLeftNoWrap));
    EXPECT_TRUE(Has(legend.style, kSunken));
    const auto lines = Lines(legend.text, "\r\n");
    ASSERT_EQ(lines.size(), 2u);
    for (std::string_view line : lines) {
        EXPECT_FALSE(line.empty());
        // Catches a lone CR or LF, which the split leaves in place: "a\r\nb\nc" still gives two
        // lines, but the second contains a line feed.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos) << line;
    }
}

TEST(DataSheetTemplate, OnlyTheDifferencesRadioIsATabStop) {
    for (const ControlTemplate* radio :
         OfKind(Dialog(data_sheet_dialog::kTemplateId), ControlKind::RadioButton))
        EXPECT_EQ(Has(radio->style, kTabStop), radio->id == data_sheet_dialog::kDifferencesRadio)
            << radio->id;
}

TEST(DataSheetTemplate, CloseButtonIsShownAndOkIsNot) {
    const DialogTemplate& dialog = Dialog(data_sheet_dialog::kTemplateId);
    const ControlTemplate* ok = Control(dialog, data_sheet_dialog::kOkButton);
    const ControlTemplate* close = Control(dialog, data_sheet_dialog::kCloseButton);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(Has(ok->style, kHidden));
    EXPECT_TRUE(Has(ok->style, kDisabled));
    EXPECT_FALSE(Has(close->style, kHidden | kDisabled | kTabStop));
    EXPECT_EQ(close->text, "閉じる");
}

// --- about box ---

TEST(AboutTemplate, LinkIsANotifyingStaticFilledAtRunTime) {
    const ControlTemplate* link =
        Control(Dialog(about_dialog::kTemplateId), about_dialog::kHomePageLink);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->kind, ControlKind::Static);
    // A static control reports clicks to its dialog only with the notify style; without it the
    // link could not react.
    EXPECT_TRUE(Has(link->style, kNotify));
    EXPECT_TRUE(link->text.empty());
}

TEST(AboutTemplate, ReleaseNotesFieldScrollsBothWays) {
    const ControlTemplate* notes =
        Control(Dialog(about_dialog::kTemplateId), about_dialog::kReleaseNotesField);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->kind, ControlKind::Edit);
    // The horizontal bar lets long lines be reached by scrolling, and the tab stop lets the
    // keyboard get into the field to scroll it.
    for (Style flag : {kMultiLine, kReadOnly, kBorder, kVScroll, kHScroll, kTabStop})
        EXPECT_TRUE(Has(notes->style, flag)) << flag;
    EXPECT_TRUE(notes->text.empty());
}

TEST(AboutTemplate, ShowsTheProgramIconAndVersionWithoutPrefixProcessing) {
    const auto icons = OfKind(Dialog(about_dialog::kTemplateId), ControlKind::Icon);
    ASSERT_EQ(icons.size(), 1u);
    // An icon control names its picture in the text field, here as the resource id written in
    // decimal.
    EXPECT_EQ(icons.front()->text, std::to_string(kAppIconId));
    const auto statics = OfKind(Dialog(about_dialog::kTemplateId), ControlKind::Static);
    // Found by how its text begins; what follows the prefix is left open, so a new version number
    // does not break the test.
    const auto version = std::find_if(statics.begin(), statics.end(), [](const auto* c) {
        return c->text.starts_with("TALVENIK Version ");
    });
    ASSERT_NE(version, statics.end());
    // Without this style an ampersand in the text would be swallowed and underline the next
    // character.
    EXPECT_TRUE(Has((*version)->style, kNoPrefix));
}

} // namespace
} // namespace talvenik::res::test
