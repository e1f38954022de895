// SPDX-License-Identifier: MIT
#pragma once

// The numbers of the mag feed timer's template and of its controls.

#include "resources/dialog_template.h"

namespace talvenik::res::mag_feed_dialog {

inline constexpr int kTemplateId = 133;

inline constexpr int kIntervalSlider = 1024;
inline constexpr int kShortestIntervalLabel = 1027; // "30sec", left of the slider
inline constexpr int kLongestIntervalLabel = 1028;  // "10min", right of it
inline constexpr int kElapsedDisplay = 1030;
inline constexpr int kPeriodDisplay = 1031;
inline constexpr int kRepeatBox = 1026;
inline constexpr int kSkipBox = 1074; // skips the elapsed-time display
inline constexpr int kStartStopButton = 1025;
inline constexpr int kSoundButton = 1038;
// Hidden and disabled, so that Enter does not end the dialog.
inline constexpr int kOkButton = kOkCommand;
inline constexpr int kCloseButton = kCancelCommand;

} // namespace talvenik::res::mag_feed_dialog
