// SPDX-License-Identifier: MIT
#include "platform/popup_menu.h"

#include "platform/font_merging.h"
#include "platform/text_cp932.h"
#include "resources/dialog_template.h"

#include <QAction>
#include <QMenu>

namespace talvenik {

std::unique_ptr<QMenu> CreatePopupMenu(int menuId, QWidget* parent) {
    const res::MenuTemplate* menu = res::FindMenuTemplate(menuId);
    if (!menu)
        return nullptr;
    auto result = std::make_unique<QMenu>(parent);
    result->setTitle(FromUtf8(menu->popupText));
    QString shown;
    for (const res::MenuItem& item : menu->items) {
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
    const std::unique_ptr<QMenu> menu = CreatePopupMenu(menuId, owner);
    if (!menu)
        return 0;
    const QAction* chosen = menu->exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace talvenik
