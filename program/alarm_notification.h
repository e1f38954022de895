// SPDX-License-Identifier: MIT
#pragma once

#include "platform/desktop_notification.h"

#include <memory>

namespace talvenik {

// The desktop notification by which the program tells of the mag feed alarm:
// it goes out under the program's name and the icon of its desktop entry,
// and a click on it brings the timer back. The application object builds
// one for the whole run and hands it to the windows.
std::unique_ptr<DesktopNotification> MakeAlarmNotification();

} // namespace talvenik
