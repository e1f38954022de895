// SPDX-License-Identifier: MIT
#include "platform/popup_menu.h"

#include "platform/font_merging.h"
#include "resources/dialog_template.h"

#include <QAction>
#include <QMenu>

namespace talvenik {

std::unique_ptr<QMenu> CreatePopupMenu(int menuId, QWidget* parent) {
    const res::MenuTemplate* menu = res::FindMenuTemplate(menuId);
    if (!menu)
        return nullptr;
    auto result = std::make_unique<QMenu>(parent);
    result->setTitle(
        QString::fromUtf8(menu->popupText.data(), static_cast<qsizetype>(menu->popupText.size())));
    QString shown;
    for (const res::MenuItem& item : menu->items) {
        if (item.command == 0) {
            result->addSeparator();
            continue;
        }
        QAction* action = result->addAction(
            QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size())));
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
