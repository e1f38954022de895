// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>

#include <memory>

class QMenu;
class QWidget;

namespace talvenik {

namespace res {
struct MenuTemplate;
} // namespace res

// The pop-up of menu resource `menuId` as a QMenu: one action per item, the
// item's command number as the action's data, separators where the menu has
// them. Nullptr when there is no such menu.
std::unique_ptr<QMenu> CreatePopupMenu(int menuId, QWidget* parent);
// The same for a menu that is none of the program's resources, such as a test's own.
std::unique_ptr<QMenu> CreatePopupMenu(const res::MenuTemplate& menu, QWidget* parent);

// Shows the pop-up with its top-left corner at globalPos and waits until it
// closes. Returns the chosen item's command, or 0 when nothing was chosen.
// Either mouse button picks an item.
int ExecPopupMenu(int menuId, const QPoint& globalPos, QWidget* owner);
int ExecPopupMenu(const res::MenuTemplate& menu, const QPoint& globalPos, QWidget* owner);

} // namespace talvenik
