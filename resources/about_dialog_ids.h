// SPDX-License-Identifier: MIT
#pragma once

// The numbers of the about box's template and of its controls.

#include "resources/dialog_template.h"

namespace talvenik::res::about_dialog {

inline constexpr int kTemplateId = 100;

inline constexpr int kHomePageLink = 1034; // a static that reports clicks
inline constexpr int kReleaseNotesField = 1032;
inline constexpr int kOkButton = kOkCommand;

} // namespace talvenik::res::about_dialog
