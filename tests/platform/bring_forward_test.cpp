// SPDX-License-Identifier: MIT
// Which of the program's windows a second start brings forward: the open
// modal dialog, which is what takes input, even while the main window is
// the active one; a minimised main window comes back.

#include "platform/bring_forward.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using talvenik::BringProgramForward;
using talvenik::WindowToBringForward;

TEST(BringForward, TheOpenModalDialogGoesBeforeTheActiveMainWindow) {
    EXPECT_EQ(WindowToBringForward(), nullptr);
    QWidget main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QApplication::setActiveWindow(&main);
    EXPECT_EQ(WindowToBringForward(), &main);

    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The window system may still call the main window active.
    QApplication::setActiveWindow(&main);
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    EXPECT_EQ(WindowToBringForward(), &dialog);

    dialog.hide();
    EXPECT_EQ(WindowToBringForward(), &main);
}

TEST(BringForward, AMinimisedWindowIsRestored) {
    QWidget main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isMinimized(); }, 5000));
    BringProgramForward();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main.isMinimized(); }, 5000));
    EXPECT_TRUE(main.isVisible());
}

} // namespace
