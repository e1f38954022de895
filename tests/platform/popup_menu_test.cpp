// SPDX-License-Identifier: MIT
#include "platform/popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(PopupMenu, Menu138HasItsItemsInOrder) {
    const std::unique_ptr<QMenu> menu = talvenik::CreatePopupMenu(138, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("メニュー"));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 8);
    const struct {
        int command;
        const char* text;
    } expected[] = {
        {1038, "データシート"},
        {1022, "マグエサ起動"},
        {1035, "エレメント一覧表示"},
        {1039, "オストラベル"},
        {3, "アプリケーション情報"},
        {32771, "ヘルプ（html）"},
        {0, ""},
        {57665, "終了"},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(actions[i]->isSeparator(), expected[i].command == 0) << i;
        if (expected[i].command == 0)
            continue;
        EXPECT_EQ(actions[i]->data().toInt(), expected[i].command) << i;
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(expected[i].text)) << i;
    }
    EXPECT_EQ(talvenik::CreatePopupMenu(1, nullptr), nullptr);
    EXPECT_EQ(talvenik::ExecPopupMenu(1, QPoint(10, 10), nullptr), 0);
}

// Once the menu is up, the action with that command is picked by keyboard, or
// the menu is dismissed when command is 0.
void PickWhenShown(int command, QPoint* shownAt) {
    QTimer::singleShot(0, qApp, [command, shownAt] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        *shownAt = menu->pos();
        if (command == 0) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() == command)
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

TEST(PopupMenu, ReturnsTheChosenCommandOrZero) {
    for (int command : {3, 57665, 1038, 0}) {
        QPoint shownAt;
        PickWhenShown(command, &shownAt);
        EXPECT_EQ(talvenik::ExecPopupMenu(138, QPoint(40, 30), nullptr), command);
        EXPECT_EQ(shownAt, QPoint(40, 30));
    }
}

} // namespace
