// SPDX-License-Identifier: MIT
#include "platform/popup_menu.h"

#include "platform/font_merging.h"
#include "platform/text_cp932.h"
#include "resources/dialog_template.h"

#include <QAction>
#include <QMenu>

namespace talvenik {

namespace {

// Turns a menu template into a QMenu, shows it and reports the command number stored in the chosen
// action. Both ExecPopupMenu overloads build through the matching CreatePopupMenu and pass
// ownership here, so the menu is deleted once the number has been read. An unknown menu id arrives
// as a null menu and gives 0, just as a dismissed menu does.
int Exec(std::unique_ptr<QMenu> menu, const QPoint& globalPos) {
    if (!menu)
        return 0;
    const QAction* chosen = menu->exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace

std::unique_ptr<QMenu> CreatePopupMenu(int menuId, QWidget* parent) {
    const res::MenuTemplate* menu = res::FindMenuTemplate(menuId);
    return menu ? CreatePopupMenu(*menu, parent) : nullptr;
}

std::unique_ptr<QMenu> CreatePopupMenu(const res::MenuTemplate& menu, QWidget* parent) {
    auto result = std::make_unique<QMenu>(parent);
    result->setTitle(FromUtf8(menu.popupText));
    QString shown;
    for (const res::MenuItem& item : menu.items) {
        // Command 0 makes a separator, so 0 stays free to mean that nothing was chosen.
        if (item.command == 0) {
            result->addSeparator();
            continue;
        }
        QAction* action = result->addAction(FromUtf8(item.text));
        action->setData(item.command);
        shown += action->text();
    }
    UseFontShowing(*result, shown);
    return result;
}

int ExecPopupMenu(int menuId, const QPoint& globalPos, QWidget* owner) {
    return Exec(CreatePopupMenu(menuId, owner), globalPos);
}

int ExecPopupMenu(const res::MenuTemplate& menu, const QPoint& globalPos, QWidget* owner) {
    return Exec(CreatePopupMenu(menu, owner), globalPos);
}

} // namespace talvenik
