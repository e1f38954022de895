// SPDX-License-Identifier: MIT
#pragma once

// The window menu that the desktop draws for a window (the system menu). Only
// Windows lets a program add items to it (system_menu_win.cpp); X11 and
// Wayland window managers draw their own menu, and nothing is drawn in its
// place there (system_menu_posix.cpp).

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

namespace talvenik {

// Appends a separator and an item that sends `command` to the window's system
// menu. False, and nothing added, where the desktop has no such menu for
// programs to extend.
bool AppendSystemMenuItem(QWidget& window, int command, const QString& text);

// The command of a system-menu choice, from a native event as nativeEvent()
// receives it; nothing for every other event and on desktops without such a
// menu.
std::optional<int> SystemMenuCommand(const QByteArray& eventType, const void* message);

} // namespace talvenik
