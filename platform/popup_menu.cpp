// SPDX-License-Identifier: MIT
#include "platform/popup_menu.h"

#include "platform/font_merging.h"
#include "resources/dialog_template.h"

#include <QAction>
#include <QMenu>

namespace talvenik {

namespace {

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
    result->setTitle(
        QString::fromUtf8(menu.popupText.data(), static_cast<qsizetype>(menu.popupText.size())));
    QString shown;
    for (const res::MenuItem& item : menu.items) {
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
    return Exec(CreatePopupMenu(menuId, owner), globalPos);
}

int ExecPopupMenu(const res::MenuTemplate& menu, const QPoint& globalPos, QWidget* owner) {
    return Exec(CreatePopupMenu(menu, owner), globalPos);
}

} // namespace talvenik
