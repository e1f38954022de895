// SPDX-License-Identifier: MIT
#include "program/alarm_notification.h"

#include "platform/text_cp932.h"
#include "resources/build_config.h"
#include "resources/messages.h"

namespace talvenik {

namespace {

// The name the desktop shows with the notification.
constexpr char kApplicationName[] = "TALVENIK";

} // namespace

std::unique_ptr<DesktopNotification> MakeAlarmNotification() {
    return std::make_unique<DesktopNotification>(QString::fromLatin1(kApplicationName),
                                                 FromUtf8(config::kDesktopId),
                                                 FromUtf8(msg::kMagFeedNoticeAction));
}

} // namespace talvenik
