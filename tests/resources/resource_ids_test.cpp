// SPDX-License-Identifier: MIT
// The resource numbers themselves. Everything else refers to a control, a
// command or a resource by its name, so a slip in one of the *_ids.h headers
// would go unseen there; the numbers are the program's and stay as they are.

#include "resources/about_dialog_ids.h"
#include "resources/data_sheet_dialog_ids.h"
#include "resources/dialog_template.h"
#include "resources/element_list_dialog_ids.h"
#include "resources/mag_feed_dialog_ids.h"
#include "resources/main_dialog_ids.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace talvenik::res {
namespace {

// Pins each resource constant to a literal number written out a second time here. TALVENIK_ID
// turns a constant into an Id holding its spelling, its value and the expected number, and
// ExpectNumbers compares the two numbers of each entry. The tests are split by dialog because the
// same constant names recur in several dialog namespaces. Changing a number in a header therefore
// needs the same change here.
struct Id {
    const char* name;
    int value;
    int number;
};

// The # operator keeps the argument as it is spelled: TALVENIK_ID(kOkCommand, 1) becomes
// Id{"kOkCommand", kOkCommand, 1}. The constant itself is looked up where the macro is used, so
// the using directive in each test decides which kTemplateId is meant.
#define TALVENIK_ID(name, number)                                                                  \
    Id {                                                                                           \
#name, name, number                                                                        \
    }

// EXPECT lets one run report every wrong number. All failures point to the same line in this loop,
// so the name is what tells them apart.
void ExpectNumbers(std::initializer_list<Id> ids) {
    for (const Id& id : ids)
        EXPECT_EQ(id.value, id.number) << id.name;
}

TEST(ResourceIds, CommandsAndTheResourcesThatAreNoDialog) {
    ExpectNumbers({
        TALVENIK_ID(kOkCommand, 1),
        TALVENIK_ID(kCancelCommand, 2),
        TALVENIK_ID(kMainMenuId, 138),
        TALVENIK_ID(kAboutItemTextId, 101),
        TALVENIK_ID(kAppIconId, 128),
        TALVENIK_ID(kMoveCursorId, 135),
    });
}

TEST(ResourceIds, MainWindow) {
    using namespace main_dialog;
    // The first and last ratio cells and their count must agree: 1017 - 1006 + 1 is 12. The loop
    // after the list checks RatioCell over the same range, up to RatioCell(11) = 1017.
    ExpectNumbers({
        TALVENIK_ID(kTemplateId, 102),
        TALVENIK_ID(kNameField, 1000),
        TALVENIK_ID(kSectionIdDisplay, 1001),
        TALVENIK_ID(kNameSizeDisplay, 1003),
        TALVENIK_ID(kFirstRatioCell, 1006),
        TALVENIK_ID(kLastRatioCell, 1017),
        TALVENIK_ID(kRatioCellCount, 12),
        TALVENIK_ID(kRemarkDisplay, 1018),
        TALVENIK_ID(kAppraisalBonusDisplay, 1019),
        TALVENIK_ID(kRareItemsField, 1021),
        TALVENIK_ID(kMagFeedButton, 1022),
        TALVENIK_ID(kElementListButton, 1035),
        TALVENIK_ID(kDataSheetButton, 1038),
        TALVENIK_ID(kCompanionButton, 1039),
        TALVENIK_ID(kWebLinkButton, 1075),
        TALVENIK_ID(kNameLabel, 1076),
        TALVENIK_ID(kCaseToggleButton, 1077),
        TALVENIK_ID(kAboutButton, 3),
        TALVENIK_ID(kHelpButton, 32771),
        TALVENIK_ID(kExitButton, 57665),
        TALVENIK_ID(kOkButton, 1),
        TALVENIK_ID(kCancelButton, 2),
    });
    // The cells follow one another, saber to wand.
    for (int k = 0; k < kRatioCellCount; ++k)
        EXPECT_EQ(RatioCell(k), 1006 + k) << k;
}

TEST(ResourceIds, MagFeedTimer) {
    using namespace mag_feed_dialog;
    // Control numbers are unique only within a dialog: 1038 is kSoundButton here and
    // kDataSheetButton in the main window. A control must therefore be looked up through its own
    // dialog.
    ExpectNumbers({
        TALVENIK_ID(kTemplateId, 133),
        TALVENIK_ID(kIntervalSlider, 1024),
        TALVENIK_ID(kStartStopButton, 1025),
        TALVENIK_ID(kRepeatBox, 1026),
        TALVENIK_ID(kShortestIntervalLabel, 1027),
        TALVENIK_ID(kLongestIntervalLabel, 1028),
        TALVENIK_ID(kElapsedDisplay, 1030),
        TALVENIK_ID(kPeriodDisplay, 1031),
        TALVENIK_ID(kSoundButton, 1038),
        TALVENIK_ID(kSkipBox, 1074),
        TALVENIK_ID(kOkButton, 1),
        TALVENIK_ID(kCloseButton, 2),
    });
}

TEST(ResourceIds, AboutBoxAndElementList) {
    // The names are qualified because both namespaces have a kTemplateId and a kOkButton, which
    // two using directives would make ambiguous. The qualifier also appears in the failure
    // message.
    ExpectNumbers({
        TALVENIK_ID(about_dialog::kTemplateId, 100),
        TALVENIK_ID(about_dialog::kReleaseNotesField, 1032),
        TALVENIK_ID(about_dialog::kHomePageLink, 1034),
        TALVENIK_ID(about_dialog::kOkButton, 1),
        TALVENIK_ID(element_list_dialog::kTemplateId, 137),
        TALVENIK_ID(element_list_dialog::kOkButton, 1),
        TALVENIK_ID(element_list_dialog::kCloseButton, 2),
    });
}

TEST(ResourceIds, DataSheet) {
    using namespace data_sheet_dialog;
    // The radio buttons' numbers have gaps, such as 1056 to 1058 and 1064 to 1066, so code cannot
    // step through them as one range the way RatioCell does for the cells.
    ExpectNumbers({
        TALVENIK_ID(kTemplateId, 139),       TALVENIK_ID(kHunterRadio, 1042),
        TALVENIK_ID(kRangerRadio, 1043),     TALVENIK_ID(kForceRadio, 1044),
        TALVENIK_ID(kCaptionFrame, 1048),    TALVENIK_ID(kBodyField, 1049),
        TALVENIK_ID(kSaberRadio, 1052),      TALVENIK_ID(kSwordRadio, 1053),
        TALVENIK_ID(kDaggerRadio, 1054),     TALVENIK_ID(kPartisanRadio, 1055),
        TALVENIK_ID(kSlicerRadio, 1056),     TALVENIK_ID(kHandgunRadio, 1058),
        TALVENIK_ID(kRifleRadio, 1059),      TALVENIK_ID(kShotRadio, 1060),
        TALVENIK_ID(kMachinegunRadio, 1061), TALVENIK_ID(kCaneRadio, 1062),
        TALVENIK_ID(kRodRadio, 1063),        TALVENIK_ID(kWandRadio, 1064),
        TALVENIK_ID(kMedicalRadio, 1066),    TALVENIK_ID(kArmourRadio, 1068),
        TALVENIK_ID(kFrameRadio, 1069),      TALVENIK_ID(kShieldRadio, 1070),
        TALVENIK_ID(kBarrierRadio, 1071),    TALVENIK_ID(kUnitRadio, 1072),
        TALVENIK_ID(kTechniqueRadio, 1073),  TALVENIK_ID(kDifferencesRadio, 1078),
        TALVENIK_ID(kOkButton, 1),           TALVENIK_ID(kCloseButton, 2),
    });
}

#undef TALVENIK_ID

} // namespace
} // namespace talvenik::res
