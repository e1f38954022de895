// SPDX-License-Identifier: MIT
#include "platform/popup_menu.h"

#include "resources/dialog_template.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A menu of the test's own, with a separator before its last item, as the
// main window's menu has; its commands are nobody's.
constexpr talvenik::res::MenuItem kItems[] = {
    {81, "データシート"},
    {82, "マグエサ起動"},
    {83, "エレメント一覧表示"},
    {84, "オストラベル"},
    {85, "アプリケーション情報"},
    {86, "ヘルプ（html）"},
    {0, ""},
    {87, "終了"},
};
constexpr talvenik::res::MenuTemplate kMenu{9401, "メニュー", kItems};

TEST(PopupMenu, HasTheItemsOfItsTemplateInOrder) {
    const std::unique_ptr<QMenu> menu = talvenik::CreatePopupMenu(kMenu, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("メニュー"));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 8);
    const struct {
        int command;
        const char* text;
    } expected[] = {
        {81, "データシート"},
        {82, "マグエサ起動"},
        {83, "エレメント一覧表示"},
        {84, "オストラベル"},
        {85, "アプリケーション情報"},
        {86, "ヘルプ（html）"},
        {0, ""},
        {87, "終了"},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(actions[i]->isSeparator(), expected[i].command == 0) << i;
        if (expected[i].command == 0)
            continue;
        EXPECT_EQ(actions[i]->data().toInt(), expected[i].command) << i;
        EXPECT_EQ(actions[i]->text(), QString::fromUtf8(expected[i].text)) << i;
    }
    // A number that names no menu gives none.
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
    for (int command : {85, 87, 81, 0}) {
        QPoint shownAt;
        PickWhenShown(command, &shownAt);
        EXPECT_EQ(talvenik::ExecPopupMenu(kMenu, QPoint(40, 30), nullptr), command);
        EXPECT_EQ(shownAt, QPoint(40, 30));
    }
}

} // namespace
