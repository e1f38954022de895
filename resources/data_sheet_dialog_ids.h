// SPDX-License-Identifier: MIT
#pragma once

// The numbers of the data sheet's template and of its controls. The numbers
// of the 23 category radios are not contiguous.

#include "resources/dialog_template.h"

namespace talvenik::res::data_sheet_dialog {

inline constexpr int kTemplateId = 139;

// Classes.
inline constexpr int kHunterRadio = 1042; // HU
inline constexpr int kRangerRadio = 1043; // RA
inline constexpr int kForceRadio = 1044;  // FO
// Weapons.
inline constexpr int kSaberRadio = 1052;
inline constexpr int kSwordRadio = 1053;
inline constexpr int kDaggerRadio = 1054;
inline constexpr int kPartisanRadio = 1055;
inline constexpr int kSlicerRadio = 1056;
inline constexpr int kHandgunRadio = 1058;
inline constexpr int kRifleRadio = 1059;
inline constexpr int kShotRadio = 1060;
inline constexpr int kMachinegunRadio = 1061;
inline constexpr int kCaneRadio = 1062;
inline constexpr int kRodRadio = 1063;
inline constexpr int kWandRadio = 1064;
// Everything else.
inline constexpr int kMedicalRadio = 1066;
inline constexpr int kArmourRadio = 1068;
inline constexpr int kFrameRadio = 1069;
inline constexpr int kShieldRadio = 1070;
inline constexpr int kBarrierRadio = 1071;
inline constexpr int kUnitRadio = 1072;
inline constexpr int kTechniqueRadio = 1073;
inline constexpr int kDifferencesRadio = 1078;

inline constexpr int kCaptionFrame = 1048; // the group box around the body
inline constexpr int kBodyField = 1049;
// Hidden and disabled; the close button is the later default.
inline constexpr int kOkButton = kOkCommand;
inline constexpr int kCloseButton = kCancelCommand;

} // namespace talvenik::res::data_sheet_dialog
