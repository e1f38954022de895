// SPDX-License-Identifier: MIT
// The main window on whatever desktop it lands on: the toolkit's own texts
// (here the name field's context menu) are Japanese like the rest.

#include "main_window/section_id_dlg.h"

#include "platform/byte_limited_line_edit.h"
#include "platform/toolkit_translations.h"
#include "resources/main_dialog_ids.h"
#include "settings/settings.h"
#include "tests/support/file_bytes.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using talvenik::CSectionIdDlg;
using namespace talvenik::res::main_dialog;

class DesktopThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(WriteBytes(m_folder.filePath("TALVENIK.INI"), "[TALVENIK]\r\nNAME=alice\r\n"));
    }

    std::unique_ptr<CSectionIdDlg> Open() {
        auto dlg = std::make_unique<CSectionIdDlg>(m_settings);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }

    QTemporaryDir m_folder;
    talvenik::Settings m_settings{talvenik::SettingsFolder::Open(m_folder.path())};
};

// What an item says once its accelerator mark, a Japanese accelerator such
// as "(&U)" and its shortcut after the tab are gone.
QString Wording(const QAction& action) {
    QString text = action.text().section(QLatin1Char('\t'), 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    return text;
}

TEST_F(DesktopThemeTest, TheNameFieldsContextMenuIsJapanese) {
    ASSERT_TRUE(talvenik::InstallToolkitTranslations())
        << "Qt's Japanese translations are missing (scripts/install-deps installs them)";
    const auto dlg = Open();
    auto* field = dlg->itemAs<talvenik::ByteLimitedLineEdit>(kNameField);
    ASSERT_NE(field, nullptr);
    // The menu the user gets: a right click's context menu event, read
    // while it is open.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            items.append(Wording(*action));
    }
    menu->close();
    ASSERT_GE(items.size(), 5) << items.join('|').toStdString();
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const QString& item : items) {
        EXPECT_FALSE(item.isEmpty());
        EXPECT_FALSE(item.contains(latin)) << item.toStdString();
    }
}

} // namespace
