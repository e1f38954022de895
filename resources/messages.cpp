// SPDX-License-Identifier: MIT
#include "resources/messages.h"

#include <array>

namespace talvenik::msg {

// Calls visit once for each entry, in list order, and hands context through untouched. The texts
// are literals, so a visitor may keep the views.
void ForEachMessageText(void (*visit)(std::string_view text, void* context), void* context) {
    // Kept by hand: a text added to messages.h is missed by the walk, and so by the code-page
    // test, until it is entered here. The array takes its size from the list.
    static constexpr std::array kAll = {
        kInitialisationFailed,
        kHelpFileMissing,
        kCompanionMissing,
        kBrowserMissing,
        kReleaseNotesMissing,
        kLinkSeparator,
        kLinkNote,
        kMagFeedRunning,
        kMagFeedStopped,
        kSecondsSuffix,
        kElapsedSuffix,
        kWavFilterDescription,
        kTipLastDigit,
        kTipOtherIds,
        kTipFlipCase,
        kTipAppend,
        kTipReplace,
        kSettingsFileTooLarge,
        kUserFolderUnusable,
        kReadSectionId,
        kReadNameSize,
        kReadRemark,
        kReadAppraisalBonus,
        kReadHighClass,
        kReadLowClass,
        kReadElapsed,
        kReadPeriod,
        kReadIntervalSlider,
        kReadReleaseNotes,
        kMagFeedNoticeTitle,
        kMagFeedNoticeSuffix,
        kMagFeedNoticeAction,
    };
    for (std::string_view text : kAll)
        visit(text, context);
}

} // namespace talvenik::msg
