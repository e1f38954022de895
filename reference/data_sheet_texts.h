// SPDX-License-Identifier: MIT
#pragma once

// The 23 body texts of the data sheet, UTF-8 with CR LF between lines. Each is
// composed at compile time (sheet_text_builder.h) from the row tables in the
// source file named beside it, and is constant-initialised, so it can be read
// at any time, static initialisation included. The category table
// (data_sheet_categories.h) is how the rest of the program reaches them.

#include <string_view>

namespace talvenik::sheet_text {

// class_bodies.cpp
extern const std::string_view kHunterBody;
extern const std::string_view kRangerBody;
extern const std::string_view kForceBody;

// weapon_bodies.cpp
extern const std::string_view kSaverBody;
extern const std::string_view kSwordBody;
extern const std::string_view kDaggerBody;
extern const std::string_view kPartisanBody;
extern const std::string_view kSlicerBody;
extern const std::string_view kGunBody;
extern const std::string_view kRifleBody;
extern const std::string_view kShotBody;
extern const std::string_view kMachinegunBody;
extern const std::string_view kCaneBody;
extern const std::string_view kRodBody;
extern const std::string_view kWandBody;

// medical_body.cpp
extern const std::string_view kMedicalBody;

// armour_bodies.cpp
extern const std::string_view kArmorBody;
extern const std::string_view kFrameBody;
extern const std::string_view kShieldBody;
extern const std::string_view kBarrierBody;

// unit_body.cpp
extern const std::string_view kUnitBody;

// technique_body.cpp
extern const std::string_view kTechnicBody;

// version_body.cpp: the only body that ends with a line break.
extern const std::string_view kDifferenceBody;

} // namespace talvenik::sheet_text
