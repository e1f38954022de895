// SPDX-License-Identifier: MIT
#include "platform/template_labels.h"
#include "resources/dialog_template.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

namespace res = talvenik::res;
using res::ControlKind;
using res::ControlTemplate;
using talvenik::FindLabel;
using talvenik::kLabelReach;

constexpr ControlTemplate Static(std::string_view text, int x, int y, int cx, int cy) {
    return {-1, ControlKind::Static, text, x, y, cx, cy, res::kLeft};
}
constexpr ControlTemplate Group(std::string_view text, int x, int y, int cx, int cy) {
    return {-1, ControlKind::GroupBox, text, x, y, cx, cy, res::kNone};
}
// With the default size, a field at 100, 10 covers 100..160 by 10..22, the rectangle most cases
// measure against.
constexpr ControlTemplate Field(int x, int y, int cx = 60, int cy = 12) {
    return {1000, ControlKind::Edit, "", x, y, cx, cy, res::kBorder};
}
// Mostly a filler: put right before the field, it keeps the rule about the static just before it
// from giving the answer.
constexpr ControlTemplate Button(int x, int y) {
    return {1, ControlKind::PushButton, "OK", x, y, 50, 14, res::kNone};
}

struct LabelCase {
    const char* what;
    std::vector<ControlTemplate> controls;
    // Index of the control to be named within controls, not its id.
    std::size_t control;
    // Index of the expected label in the same list, or nullopt when nothing may name the control.
    std::optional<std::size_t> label;
};

// Three rules are tried in order: a captioned static beside the control, the innermost captioned
// group box that holds it, then a static listed right before it. Distances are tested on both
// sides of each limit. A static ending exactly kLabelReach short of the field counts, one unit
// further does not. One ending at 71 + 30 = 101 may overlap the field, one ending at 102 may not.
// Rows must share some height: a top at 21 reaches into 10..22, a top at 22 only touches. Many
// cases list the field first, so that order cannot stand in for position.
TEST(FindLabel, NamesAControlAfterTheCaptionBesideAroundOrBeforeIt) {
    // The field stands at x = 100 on the row y = 10 .. 22 in most cases.
    const std::vector<LabelCase> cases = {
        {"a static just left of it", {Static("Name", 60, 10, 30, 8), Field(100, 10)}, 1, 0},
        {"a static right of it names nothing",
         {Field(100, 10), Static("Name", 170, 10, 30, 8)},
         0,
         std::nullopt},
        {"a static at the edge of the reach",
         {Field(100, 10), Static("Name", 100 - kLabelReach - 30, 10, 30, 8)},
         0,
         1},
        {"a static a unit beyond the reach",
         {Field(100, 10), Static("Name", 100 - kLabelReach - 31, 10, 30, 8)},
         0,
         std::nullopt},
        {"a static overlapping it by a unit",
         {Field(100, 10), Static("Name", 71, 10, 30, 8)},
         0,
         1},
        {"a static overlapping it by two units",
         {Field(100, 10), Static("Name", 72, 10, 30, 8)},
         0,
         std::nullopt},
        {"a static on the row above",
         {Field(100, 10), Static("Name", 60, 0, 30, 10)},
         0,
         std::nullopt},
        {"a static touching the row from below",
         {Field(100, 10), Static("Name", 60, 22, 30, 8)},
         0,
         std::nullopt},
        {"a static reaching a unit into the row",
         {Field(100, 10), Static("Name", 60, 21, 30, 8)},
         0,
         1},
        {"the nearer of two statics on the row",
         {Static("Far", 35, 10, 25, 8), Static("Near", 65, 10, 30, 8), Field(100, 10)},
         2,
         1},
        {"the nearer of two, listed the other way",
         {Static("Near", 65, 10, 30, 8), Static("Far", 35, 10, 25, 8), Field(100, 10)},
         2,
         0},
        {"a static without a caption is no label",
         {Static("", 60, 10, 30, 8), Field(100, 10)},
         1,
         std::nullopt},
        {"a button beside it is no label",
         {Button(40, 10), Field(100, 10), Static("x", 100, 60, 9, 8)},
         1,
         std::nullopt},
        {"the group box around it",
         {Group("Ratios", 5, 5, 200, 50), Button(10, 30), Field(100, 20)},
         2,
         0},
        {"a group box edge to edge with it",
         {Button(0, 0), Group("Rare", 100, 10, 60, 12), Field(100, 10)},
         2,
         1},
        {"the innermost of nested group boxes",
         {Group("Outer", 0, 0, 300, 200), Group("Inner", 90, 5, 100, 40), Button(0, 0),
          Field(100, 10)},
         3,
         1},
        {"the innermost, listed the other way",
         {Group("Inner", 90, 5, 100, 40), Group("Outer", 0, 0, 300, 200), Button(0, 0),
          Field(100, 10)},
         3,
         0},
        {"a group box that does not hold all of it",
         {Group("Part", 90, 5, 50, 40), Button(0, 0), Field(100, 10)},
         2,
         std::nullopt},
        {"a group box without a caption",
         {Group("", 0, 0, 300, 200), Button(0, 0), Field(100, 10)},
         2,
         std::nullopt},
        {"a static beside it comes before the group box",
         {Group("Frame", 0, 0, 300, 200), Static("Name", 60, 10, 30, 8), Field(100, 10)},
         2,
         1},
        {"the static right before it in the template",
         {Static("Notes", 0, 100, 40, 8), Field(100, 10)},
         1,
         0},
        {"the group box comes before the static before it",
         {Group("Frame", 0, 0, 300, 200), Static("Notes", 0, 100, 40, 8), Field(100, 10)},
         2,
         0},
        {"a static two places before it",
         {Static("Notes", 0, 100, 40, 8), Button(0, 0), Field(100, 10)},
         2,
         std::nullopt},
        {"the first control has none before it",
         {Field(100, 10), Static("Notes", 0, 100, 40, 8)},
         0,
         std::nullopt},
        {"no control beyond the template", {Static("Name", 60, 10, 30, 8)}, 1, std::nullopt},
    };
    // A failing case prints its description and the loop goes on with the rest.
    for (const LabelCase& c : cases)
        EXPECT_EQ(FindLabel(c.controls, c.control), c.label) << c.what;
}

TEST(FindLabel, AGroupBoxOfNoSizeHoldsNothing) {
    // A frame is a rectangle; one of no width and no height frames nothing,
    // not even a control of no size at its corner.
    const std::vector<ControlTemplate> controls = {Button(0, 0), Group("Dot", 100, 10, 0, 0),
                                                   Field(100, 10, 0, 0)};
    // All edges coincide at 100, 10, so a comparison of edges alone would take the box as holding
    // the field; the empty size has to rule it out.
    EXPECT_EQ(FindLabel(controls, 2), std::nullopt);
    // One of no height still frames a control of no height on its line.
    const std::vector<ControlTemplate> line = {Button(0, 0), Group("Line", 90, 10, 80, 0),
                                               Field(100, 10, 60, 0)};
    // The box runs from 90 to 170 and the field from 100 to 160, both at y = 10, so the width
    // alone is enough to hold it.
    EXPECT_EQ(FindLabel(line, 2), 1u);
}

// Decides whether a control's own text serves as its name or a label has to be found. An edit's
// text is its content and a slider shows none, so neither can name itself.
TEST(NamedByOwnCaption, CaptionedKindsNameThemselvesTheRestTakeALabel) {
    const struct {
        ControlKind kind;
        bool own;
    } cases[] = {
        {ControlKind::Static, true},     {ControlKind::GroupBox, true},
        {ControlKind::PushButton, true}, {ControlKind::RadioButton, true},
        {ControlKind::CheckBox, true},   {ControlKind::Edit, false},
        {ControlKind::Slider, false},    {ControlKind::Icon, false},
    };
    // The kind is cast to int so that a failure prints a readable number.
    for (const auto& c : cases)
        EXPECT_EQ(talvenik::NamedByOwnCaption(c.kind), c.own) << static_cast<int>(c.kind);
}

} // namespace
