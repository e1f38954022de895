// SPDX-License-Identifier: MIT
#include "platform/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

// Checks the message box in two ways: built but not shown, to read its properties, and shown
// through the blocking call, where a queued callback has to press the button.
TEST(MessageBox, HasTheApplicationsTitleAndOneOkButton) {
    const auto box =
        talvenik::CreateMessageBox(nullptr, QStringLiteral("WEBブラウザが見つかりません。"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("TALVENIK"));
    EXPECT_EQ(box->text(), QStringLiteral("WEBブラウザが見つかりません。"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
}

TEST(MessageBox, ShowReturnsWhenOkIsPressed) {
    QString shown;
    // Queued before the blocking call, because nothing after that call runs until the box closes;
    // the timer fires in the box's own event loop, when it is already the active modal widget.
    QTimer::singleShot(0, qApp, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    talvenik::ShowMessageBox(nullptr, QStringLiteral("<b>ヘルプファイルが見つかりません。</b>"));
    EXPECT_EQ(shown, QStringLiteral("<b>ヘルプファイルが見つかりません。</b>"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
