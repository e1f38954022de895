// SPDX-License-Identifier: MIT
// What the windows rely on in their own templates.

#include "tests/resources/template_test_support.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace talvenik::res::test {
namespace {

std::vector<std::string_view> Lines(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> lines;
    for (;;) {
        const auto at = text.find(separator);
        lines.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return lines;
        text.remove_prefix(at + separator.size());
    }
}

// --- main window (102) ---

TEST(MainWindowTemplate, NameFieldHasABorderAndStopsAtItsEdge) {
    const ControlTemplate* name = Control(Dialog(102), 1000);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->kind, ControlKind::Edit);
    EXPECT_TRUE(Has(name->style, kBorder));
    EXPECT_TRUE(Has(name->style, kTabStop));
    EXPECT_FALSE(Has(name->style, kAutoHScroll));
    EXPECT_FALSE(Has(name->style, kMultiLine));
}

TEST(MainWindowTemplate, NameFieldIsTheFirstTabStop) {
    const auto& controls = Dialog(102).controls;
    const auto first = std::find_if(controls.begin(), controls.end(), [](const auto& c) {
        return Has(c.style, kTabStop) && !Has(c.style, kHidden);
    });
    ASSERT_NE(first, controls.end());
    EXPECT_EQ(first->id, 1000);
}

TEST(MainWindowTemplate, RareItemListIsAReadOnlyMultiLineFieldWithoutBorder) {
    const ControlTemplate* rare = Control(Dialog(102), 1021);
    ASSERT_NE(rare, nullptr);
    EXPECT_EQ(rare->kind, ControlKind::Edit);
    for (Style flag : {kMultiLine, kReadOnly, kVScroll, kWantReturn, kTabStop})
        EXPECT_TRUE(Has(rare->style, flag)) << flag;
    EXPECT_FALSE(Has(rare->style, kBorder));
    EXPECT_FALSE(Has(rare->style, kHScroll));
}

// The result panel writes these controls; the twelve ratio cells are
// 1006 + weapon class and sit inside a frame, like the remark and the rare list.
TEST(MainWindowTemplate, ResultControlsExistInsideTheirFrames) {
    const DialogTemplate& dialog = Dialog(102);
    const auto frames = OfKind(dialog, ControlKind::GroupBox);
    for (int id : {1001, 1003, 1019, 1018})
        EXPECT_NE(Control(dialog, id), nullptr) << id;
    std::vector<int> framed = {1018, 1021};
    for (int k = 0; k < 12; ++k)
        framed.push_back(1006 + k);
    for (int id : framed) {
        const ControlTemplate* control = Control(dialog, id);
        ASSERT_NE(control, nullptr) << id;
        const bool inFrame = std::any_of(frames.begin(), frames.end(),
                                         [&](const auto* f) { return Inside(*control, *f); });
        EXPECT_TRUE(inFrame) << id;
        if (id >= 1006 && id <= 1017) {
            EXPECT_EQ(control->kind, ControlKind::Static) << id;
            EXPECT_EQ(control->text, "-") << id;
            EXPECT_TRUE(Has(control->style, kSunken)) << id;
        }
    }
}

TEST(MainWindowTemplate, ColumnCaptionsBreakLinesWithBareLineFeeds) {
    int multiLine = 0;
    for (const ControlTemplate& control : Dialog(102).controls) {
        EXPECT_EQ(control.text.find('\r'), std::string_view::npos) << control.text;
        if (control.text.find('\n') != std::string_view::npos) {
            ++multiLine;
            // Every caption line is followed by one empty line.
            const auto lines = Lines(control.text, "\n");
            for (std::size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(lines[i].empty(), i % 2 == 1) << control.text;
        }
    }
    EXPECT_EQ(multiLine, 4);
}

TEST(MainWindowTemplate, HiddenCancelIsNotADefaultButton) {
    const ControlTemplate* cancel = Control(Dialog(102), 2);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(Has(cancel->style, kHidden));
    EXPECT_FALSE(Has(cancel->style, kDefault));
    EXPECT_FALSE(Has(cancel->style, kDisabled));
}

// --- mag feed timer (133) ---

TEST(MagFeedTemplate, BoundControlsHaveTheKindsTheDialogExpects) {
    const DialogTemplate& dialog = Dialog(133);
    const struct {
        int id;
        ControlKind kind;
    } bound[] = {
        {1074, ControlKind::CheckBox},   {1031, ControlKind::Static},   {1030, ControlKind::Static},
        {1028, ControlKind::Static},     {1027, ControlKind::Static},   {1024, ControlKind::Slider},
        {1025, ControlKind::PushButton}, {1026, ControlKind::CheckBox},
    };
    for (const auto& b : bound) {
        const ControlTemplate* control = Control(dialog, b.id);
        ASSERT_NE(control, nullptr) << b.id;
        EXPECT_EQ(control->kind, b.kind) << b.id;
        EXPECT_FALSE(Has(control->style, kHidden | kDisabled)) << b.id;
    }
    const ControlTemplate* slider = Control(dialog, 1024);
    EXPECT_TRUE(Has(slider->style, kNoTicks));
    EXPECT_TRUE(Has(slider->style, kBothSides));
    EXPECT_TRUE(Has(slider->style, kTabStop));
}

TEST(MagFeedTemplate, OkCanNeitherBeSeenNorPressed) {
    const ControlTemplate* ok = Control(Dialog(133), 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(Has(ok->style, kHidden));
    EXPECT_TRUE(Has(ok->style, kDisabled));
}

// --- element list (137) ---

TEST(ElementListTemplate, ElevenBlocksOfHeadingAndTabbedTiers) {
    int blocks = 0, fourTiers = 0;
    for (const ControlTemplate& control : Dialog(137).controls) {
        if (control.kind != ControlKind::Static)
            continue;
        ++blocks;
        SCOPED_TRACE(std::string(control.text));
        EXPECT_EQ(control.id, -1);
        EXPECT_TRUE(Has(control.style, kLeft)); // wraps inside its box
        EXPECT_EQ(control.text.find('\r'), std::string_view::npos);
        const auto lines = Lines(control.text, "\n");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_TRUE(lines[0].starts_with("属性："));
        EXPECT_FALSE(lines[0].starts_with("\t") || lines[0].ends_with("\t"));
        for (std::size_t i = 1; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].starts_with("\t")) << i;
            EXPECT_TRUE(lines[i].ends_with("）")) << i;
            EXPECT_EQ(lines[i].find('\t', 1), std::string_view::npos) << i;
            EXPECT_NE(lines[i].find("（"), std::string_view::npos) << i;
        }
        const std::size_t tiers = lines.size() - 1;
        if (lines[0] == "属性：吸収（EXP）" || lines[0] == "属性：強攻撃") {
            EXPECT_EQ(tiers, 3u);
        } else if (lines[0] == "属性：強制低下") {
            EXPECT_EQ(tiers, 2u);
        } else {
            fourTiers += tiers == 4;
        }
    }
    EXPECT_EQ(blocks, 11);
    EXPECT_EQ(fourTiers, 8);
}

TEST(ElementListTemplate, BlocksDoNotOverlap) {
    const auto blocks = OfKind(Dialog(137), ControlKind::Static);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = i + 1; j < blocks.size(); ++j)
            EXPECT_FALSE(Overlap(*blocks[i], *blocks[j]))
                << blocks[i]->text << " / " << blocks[j]->text;
}

// --- data sheet (139) ---

TEST(DataSheetTemplate, TwentyThreeRadiosWithTheCategoryIds) {
    std::vector<int> ids;
    for (const ControlTemplate* radio : OfKind(Dialog(139), ControlKind::RadioButton))
        ids.push_back(radio->id);
    std::sort(ids.begin(), ids.end());
    const std::vector<int> expected = {1042, 1043, 1044, 1052, 1053, 1054, 1055, 1056,
                                       1058, 1059, 1060, 1061, 1062, 1063, 1064, 1066,
                                       1068, 1069, 1070, 1071, 1072, 1073, 1078};
    EXPECT_EQ(ids, expected);
}

// One group from the first radio to the legend, so that choosing one radio
// clears the other 22.
TEST(DataSheetTemplate, RadiosFrameAndFieldFormOneGroup) {
    const auto& controls = Dialog(139).controls;
    const auto legend = std::find_if(controls.begin(), controls.end(),
                                     [](const auto& c) { return c.kind == ControlKind::Static; });
    ASSERT_NE(legend, controls.end());
    EXPECT_EQ(legend->id, -1);
    EXPECT_TRUE(Has(legend->style, kGroup));
    for (auto it = controls.begin(); it != legend; ++it)
        EXPECT_FALSE(Has(it->style, kGroup)) << it->id;
    EXPECT_EQ(controls.front().id, 1042);
}

TEST(DataSheetTemplate, RadiosSitAboveTheFrameAndTheFieldInsideIt) {
    const DialogTemplate& dialog = Dialog(139);
    const ControlTemplate* frame = Control(dialog, 1048);
    const ControlTemplate* field = Control(dialog, 1049);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(frame->kind, ControlKind::GroupBox);
    EXPECT_EQ(frame->text, "Static");
    EXPECT_TRUE(Inside(*field, *frame));
    const auto radios = OfKind(dialog, ControlKind::RadioButton);
    for (std::size_t i = 0; i < radios.size(); ++i) {
        EXPECT_LE(radios[i]->y + radios[i]->cy, frame->y) << radios[i]->id;
        for (std::size_t j = i + 1; j < radios.size(); ++j)
            EXPECT_FALSE(Overlap(*radios[i], *radios[j]))
                << radios[i]->id << " / " << radios[j]->id;
    }
}

TEST(DataSheetTemplate, BodyFieldScrollsOnlyDownwardsWithoutBorderOrTabStop) {
    const ControlTemplate* field = Control(Dialog(139), 1049);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->kind, ControlKind::Edit);
    for (Style flag : {kMultiLine, kReadOnly, kAutoVScroll, kVScroll})
        EXPECT_TRUE(Has(field->style, flag)) << flag;
    for (Style flag : {kBorder, kTabStop, kHScroll, kAutoHScroll})
        EXPECT_FALSE(Has(field->style, flag)) << flag;
}

TEST(DataSheetTemplate, LegendIsTwoLinesJoinedByCrLf) {
    const auto statics = OfKind(Dialog(139), ControlKind::Static);
    ASSERT_EQ(statics.size(), 1u);
    const ControlTemplate& legend = *statics.front();
    EXPECT_TRUE(Has(legend.style, kLeftNoWrap));
    EXPECT_TRUE(Has(legend.style, kSunken));
    const auto lines = Lines(legend.text, "\r\n");
    ASSERT_EQ(lines.size(), 2u);
    for (std::string_view line : lines) {
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos) << line;
    }
}

TEST(DataSheetTemplate, OnlyRadio1078AmongTheRadiosIsATabStop) {
    for (const ControlTemplate* radio : OfKind(Dialog(139), ControlKind::RadioButton))
        EXPECT_EQ(Has(radio->style, kTabStop), radio->id == 1078) << radio->id;
}

TEST(DataSheetTemplate, CloseButtonIsShownAndOkIsNot) {
    const DialogTemplate& dialog = Dialog(139);
    const ControlTemplate* ok = Control(dialog, 1);
    const ControlTemplate* close = Control(dialog, 2);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(Has(ok->style, kHidden));
    EXPECT_TRUE(Has(ok->style, kDisabled));
    EXPECT_FALSE(Has(close->style, kHidden | kDisabled | kTabStop));
    EXPECT_EQ(close->text, "閉じる");
}

// --- about box (100) ---

TEST(AboutTemplate, LinkIsANotifyingStaticFilledAtRunTime) {
    const ControlTemplate* link = Control(Dialog(100), 1034);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->kind, ControlKind::Static);
    EXPECT_TRUE(Has(link->style, kNotify));
    EXPECT_TRUE(link->text.empty());
}

TEST(AboutTemplate, ReleaseNotesFieldScrollsBothWays) {
    const ControlTemplate* notes = Control(Dialog(100), 1032);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->kind, ControlKind::Edit);
    for (Style flag : {kMultiLine, kReadOnly, kBorder, kVScroll, kHScroll, kTabStop})
        EXPECT_TRUE(Has(notes->style, flag)) << flag;
    EXPECT_TRUE(notes->text.empty());
}

TEST(AboutTemplate, ShowsTheProgramIconAndVersionWithoutPrefixProcessing) {
    const auto icons = OfKind(Dialog(100), ControlKind::Icon);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons.front()->text, "128");
    const auto statics = OfKind(Dialog(100), ControlKind::Static);
    const auto version = std::find_if(statics.begin(), statics.end(), [](const auto* c) {
        return c->text.starts_with("TALVENIK Version ");
    });
    ASSERT_NE(version, statics.end());
    EXPECT_TRUE(Has((*version)->style, kNoPrefix));
}

} // namespace
} // namespace talvenik::res::test
