// SPDX-License-Identifier: MIT
#pragma once

// Which captioned control of a dialog template names a control that has no
// caption of its own (an edit, a slider), found from the template's geometry
// alone: the static beside it, the group box around it, or the static before
// it. Screen readers announce the control by that caption. Standard library
// only.

#include "resources/dialog_template.h"

#include <cstddef>
#include <optional>
#include <span>

namespace talvenik {

// A static names a control on its row only when it ends at most this many
// dialog units to the left of it.
inline constexpr int kLabelReach = 40;

// Whether a control of that kind is named by its own caption, rather than by
// a label found with FindLabel().
bool NamedByOwnCaption(res::ControlKind kind);

// The index of the control that names controls[index]: the nearest captioned
// static that shares a row with it and ends within kLabelReach to its left;
// else the innermost captioned group box whose frame holds it; else a
// captioned static right before it in the template. Nothing when none does.
std::optional<std::size_t> FindLabel(std::span<const res::ControlTemplate> controls,
                                     std::size_t index);

} // namespace talvenik
