// SPDX-License-Identifier: MIT
#pragma once

// The numbers of the main window's template and of its controls. A button's
// number is also the command it sends; the right-click menu's items send the
// same commands (main_menu.cpp).

#include "resources/dialog_template.h"

namespace talvenik::res::main_dialog {

inline constexpr int kTemplateId = 102;

// The name and what it gives.
inline constexpr int kNameField = 1000;
inline constexpr int kNameLabel = 1076; // "Name", reports clicks
inline constexpr int kSectionIdDisplay = 1001;
inline constexpr int kNameSizeDisplay = 1003; // the name's length in bytes
inline constexpr int kRemarkDisplay = 1018;
inline constexpr int kAppraisalBonusDisplay = 1019;
inline constexpr int kRareItemsField = 1021;

// The twelve weapon ratio cells are numbered in a row, in the order of the
// weapon classes: saber first, wand last.
inline constexpr int kFirstRatioCell = 1006;
inline constexpr int kRatioCellCount = 12;
constexpr int RatioCell(int weaponClassOrdinal) {
    return kFirstRatioCell + weaponClassOrdinal;
}
inline constexpr int kLastRatioCell = RatioCell(kRatioCellCount - 1);

// Buttons.
inline constexpr int kCaseToggleButton = 1077;
inline constexpr int kCompanionButton = 1039;
inline constexpr int kDataSheetButton = 1038;
inline constexpr int kElementListButton = 1035;
inline constexpr int kMagFeedButton = 1022;
inline constexpr int kWebLinkButton = 1075;
inline constexpr int kAboutButton = 3;
inline constexpr int kHelpButton = 32771;
inline constexpr int kExitButton = 57665;
// Hidden, and never reached: the window swallows Enter and Escape.
inline constexpr int kOkButton = kOkCommand;
inline constexpr int kCancelButton = kCancelCommand;

} // namespace talvenik::res::main_dialog
