// SPDX-License-Identifier: MIT
// The main window on whatever desktop it lands on: the toolkit's own texts
// (here the name field's context menu) are Japanese like the rest, and a
// dark desktop theme leaves the window a light dialog whose drop ratios can
// be read.

#include "main_window/section_id_dlg.h"

#include "platform/byte_limited_line_edit.h"
#include "platform/desktop_notification.h"
#include "platform/static_text.h"
#include "platform/toolkit_translations.h"
#include "resources/main_dialog_ids.h"
#include "section_id/result_panel.h"
#include "section_id/section_id_profile.h"
#include "settings/settings.h"
#include "tests/support/file_bytes.h"
#include "tests/support/ink.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QPalette>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using talvenik::CSectionIdDlg;
using talvenik::WeaponClass;
using namespace talvenik::res::main_dialog;

class DesktopThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(WriteBytes(m_folder.filePath("TALVENIK.INI"), "[TALVENIK]\r\nNAME=alice\r\n"));
    }

    std::unique_ptr<CSectionIdDlg> Open() {
        auto dlg = std::make_unique<CSectionIdDlg>(m_settings, m_notification);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }

    QTemporaryDir m_folder;
    talvenik::Settings m_settings{talvenik::SettingsFolder::Open(m_folder.path())};
    talvenik::DesktopNotification m_notification{QString(), QString(), QString()};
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

// Relative luminance of a colour, as the contrast guidelines for the web
// define it.
double Luminance(const QColor& c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most of an area's pixels have: the ground a text is drawn on.
QColor Ground(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    return QColor::fromRgb(ground);
}

// A desktop theme's dark palette, as a platform theme hands it to the
// application: light text on dark grey.
QPalette DarkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    return dark;
}

// Every drop ratio, in the colour the panel gives it (black, the ID's red and
// blue classes, or the default), stands out from its ground as well as on a
// light desktop. Pure red on a light ground reaches about 3.5:1 and no more;
// the red class keeps its colour, and 3:1 is asked of it.
TEST_F(DesktopThemeTest, ADarkThemeLeavesTheRatiosReadable) {
    // Dark for as long as the window is looked at.
    struct DarkTheme {
        DarkTheme() { QApplication::setPalette(DarkPalette()); }
        ~DarkTheme() { QApplication::setPalette(before); }
        const QPalette before = QApplication::palette();
    } theme;
    const auto dlg = Open();
    ASSERT_EQ(dlg->itemText(kSectionIdDisplay), QStringLiteral("VIRIDIA"));
    const QImage image = dlg->grab().toImage();
    for (int k = 0; k < talvenik::kWeaponClassCount; ++k) {
        const int id = talvenik::ResultPanel::RatioControl(static_cast<WeaponClass>(k));
        SCOPED_TRACE(id);
        const auto* label = dlg->itemAs<talvenik::StaticText>(id);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(dlg->itemText(id), QStringLiteral("-"));
        const QColor ink = label->currentTextColour();
        const QRect area = Inside(label->geometry(), 2);
        const QColor ground = Ground(image, area);
        // The text is there, in its colour.
        EXPECT_GT(CountPixels(image, area,
                              [&](QRgb p) { return Contrast(QColor::fromRgb(p), ground) > 1.5; }),
                  0);
        const double wanted = ink == QColor(255, 0, 0) ? 3.0 : 4.5;
        EXPECT_GE(Contrast(ink, ground), wanted)
            << "ink " << ink.name().toStdString() << " on " << ground.name().toStdString();
    }
}

} // namespace
