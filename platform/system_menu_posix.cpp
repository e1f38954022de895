// SPDX-License-Identifier: MIT
// The system menu on X11 and Wayland desktops, whose window managers draw a
// menu of their own that no program adds to.

#include "platform/system_menu.h"

namespace talvenik {

bool AppendSystemMenuItem(QWidget&, int, const QString&) {
    return false;
}

std::optional<int> SystemMenuCommand(const QByteArray&, const void*) {
    return std::nullopt;
}

} // namespace talvenik
