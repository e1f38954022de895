// SPDX-License-Identifier: MIT
#pragma once

// The numbers of the resources that are no dialog: the menu, the string, the
// icon and the cursor. Each dialog's numbers have a header of their own
// (*_dialog_ids.h).

namespace talvenik::res {

// The main window's right-click menu.
inline constexpr int kMainMenuId = 138;
// The text of the system-menu item that opens the about box.
inline constexpr int kAboutItemTextId = 101;
// The program's emblem: the windows' icon and the about box's picture.
inline constexpr int kAppIconId = 128;
// Shown over the about box's link.
inline constexpr int kMoveCursorId = 135;

} // namespace talvenik::res
