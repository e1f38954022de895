// SPDX-License-Identifier: MIT
#include "platform/template_labels.h"

#include <algorithm>

namespace talvenik {
namespace {

using res::ControlKind;
using res::ControlTemplate;

bool IsCaptioned(const ControlTemplate& c, ControlKind kind) {
    return c.kind == kind && !c.text.empty();
}

// Whether the rectangle of `outer` holds that of `inner`, edges included. A
// rectangle of no width and no height holds nothing and lies in nothing; a
// negative width or height stretches to the left or upwards.
bool Holds(const ControlTemplate& outer, const ControlTemplate& inner) {
    const auto isPoint = [](const ControlTemplate& c) { return c.cx == 0 && c.cy == 0; };
    if (isPoint(outer) || isPoint(inner))
        return false;
    const auto spanHolds = [](int outerAt, int outerSize, int innerAt, int innerSize) {
        return std::min(innerAt, innerAt + innerSize) >= std::min(outerAt, outerAt + outerSize) &&
               std::max(innerAt, innerAt + innerSize) <= std::max(outerAt, outerAt + outerSize);
    };
    return spanHolds(outer.x, outer.cx, inner.x, inner.cx) &&
           spanHolds(outer.y, outer.cy, inner.y, inner.cy);
}

int RightEdge(const ControlTemplate& c) {
    return c.x + c.cx;
}

} // namespace

bool NamedByOwnCaption(ControlKind kind) {
    switch (kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
        return true;
    case ControlKind::Edit:
    case ControlKind::Slider:
    case ControlKind::Icon:
        return false;
    }
    return false;
}

std::optional<std::size_t> FindLabel(std::span<const ControlTemplate> controls, std::size_t index) {
    if (index >= controls.size())
        return std::nullopt;
    const ControlTemplate& c = controls[index];
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& s = controls[i];
        if (i == index || !IsCaptioned(s, ControlKind::Static))
            continue;
        const int right = RightEdge(s);
        const bool sameRow = s.y < c.y + c.cy && c.y < s.y + s.cy;
        // Up to a unit of overlap still counts as beside.
        if (sameRow && right <= c.x + 1 && c.x - right <= kLabelReach &&
            (!best || right > RightEdge(controls[*best])))
            best = i;
    }
    if (best)
        return best;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& frame = controls[i];
        if (!IsCaptioned(frame, ControlKind::GroupBox))
            continue;
        if (Holds(frame, c) && (!best || Holds(controls[*best], frame)))
            best = i;
    }
    if (best)
        return best;
    if (index > 0 && IsCaptioned(controls[index - 1], ControlKind::Static))
        return index - 1;
    return std::nullopt;
}

} // namespace talvenik
