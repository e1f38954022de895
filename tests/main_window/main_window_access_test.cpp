// SPDX-License-Identifier: MIT
// The main window without a mouse and through a screen reader's eyes: the
// result panel as its accessibility interfaces report it, and the keyboard's
// way into menu 138. A real window on the offscreen platform, in a
// temporary folder with its own TALVENIK.INI.

#include "main_window/section_id_dlg.h"

#include "platform/byte_limited_line_edit.h"
#include "platform/desktop_notification.h"
#include "platform/static_text.h"
#include "resources/main_dialog_ids.h"
#include "section_id/result_panel.h"
#include "section_id/section_id_profile.h"
#include "settings/settings.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/working_folder.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using talvenik::CSectionIdDlg;
using talvenik::ResultPanel;
using namespace talvenik::res::main_dialog;
using talvenik::WeaponClass;

// Lets the expectation tables name a weapon class instead of a control id, through the mapping the
// result panel itself uses.
constexpr int Cell(WeaponClass c) {
    return ResultPanel::RatioControl(c);
}
using ::testing::ElementsAre;

// Decodes the Japanese literals for comparison with Qt's texts. An empty literal gives an empty
// QString, which equals a null one, so a reading of "" also accepts a control that reports no
// text.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Each test gets a fixture of its own, and so a new folder, new settings and a window with an
// empty name. The window is shown with show(), not exec(), so the test body drives it and the
// event loop runs only inside the QTest calls and nested menus or dialogs.
class MainWindowAccessTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests may use m_dlg without
    // checking it.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_dlg = std::make_unique<CSectionIdDlg>(m_settings, m_notification);
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
        // Being exposed is not enough: a widget gets the keyboard focus only in the active window,
        // and the menu tests assert hasFocus().
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    }
    // Destroys the window while the settings and the notification it was built with still exist.
    void TearDown() override { m_dlg.reset(); }

    QWidget* Name() const { return m_dlg->item(kNameField); }
    // Sends one key click per character straight to the field and clears nothing first, so a test
    // that wants another name has to delete the old one.
    void TypeName(const char* name) { QTest::keyClicks(Name(), QString::fromLatin1(name)); }

    // Qt's accessibility cache owns the interface returned; callers must not delete it.
    QAccessibleInterface* Accessible(int id) const {
        return QAccessible::queryAccessibleInterface(m_dlg->item(id));
    }

    // Must stay declared before m_settings, whose initializer takes this folder's path. Members
    // are destroyed in reverse, so the folder also outlasts the settings.
    WorkingFolder m_folder;
    talvenik::Settings m_settings{talvenik::SettingsFolder::Open(m_folder.path())};
    // The tests run without a session bus: it shows nothing.
    talvenik::DesktopNotification m_notification{QString(), QString(), QString()};
    std::unique_ptr<CSectionIdDlg> m_dlg;
};

// One expected row for ExpectReads. The description is the value, followed for a high or low ratio
// by a space and its mark: value "11", description "11 高". The pointers own nothing, so their
// strings must live until the call returns.
struct Reading {
    int control;
    const char* name;
    const char* description;
    const char* value;
};

// A control without an interface ends this function through ASSERT_NE, leaving later rows
// unchecked, but the calling test goes on. The trace adds the control's id to each failure.
void ExpectReads(const CSectionIdDlg& dlg, const std::vector<Reading>& readings) {
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.control);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(dlg.item(r.control));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::StaticText);
        EXPECT_EQ(iface->text(QAccessible::Name), U(r.name));
        EXPECT_EQ(iface->text(QAccessible::Description), U(r.description));
        EXPECT_EQ(iface->text(QAccessible::Value), U(r.value));
        EXPECT_FALSE(iface->state().invisible);
    }
}

// ---------------------------------------------------------------------------
// The result panel

TEST_F(MainWindowAccessTest, AfterAliceEveryResultReadsAsItsCaptionValueAndClass) {
    TypeName("alice");
    ASSERT_EQ(m_dlg->itemText(kSectionIdDisplay), QStringLiteral("VIRIDIA"));
    const talvenik::SectionIdProfile& viridia =
        talvenik::GetSectionIdProfile(talvenik::SectionId::VIRIDIA);
    // Copied so that c_str() gives zero-terminated text that lives through the ExpectReads call.
    const std::string remark(viridia.remark);
    const std::string bonus(viridia.appraisalBonus);
    ExpectReads(*m_dlg,
                {
                    {kSectionIdDisplay, "Section ID", "VIRIDIA", "VIRIDIA"},
                    {kNameSizeDisplay, "Name Size", "5", "5"},
                    {Cell(WeaponClass::Saber), "セイバー", "13", "13"},
                    {Cell(WeaponClass::Slicer), "スライサー", "1 低", "1"},
                    {Cell(WeaponClass::Shot), "ショット", "11 高", "11"},
                    {Cell(WeaponClass::Handgun), "ハンドガン", "13", "13"},
                    {Cell(WeaponClass::Rifle), "ライフル", "6", "6"},
                    {kRemarkDisplay, "備考/特色", remark.c_str(), remark.c_str()},
                    {kAppraisalBonusDisplay, "優遇される鑑定補正", bonus.c_str(), bonus.c_str()},
                });
    // Every ratio names its class; only the red and the blue one say one.
    int withClass = 0;
    // The cast relies on the weapon classes being numbered from 0 without gaps.
    for (int k = 0; k < talvenik::kWeaponClassCount; ++k) {
        const auto c = static_cast<talvenik::WeaponClass>(k);
        QAccessibleInterface* iface = Accessible(ResultPanel::RatioControl(c));
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name),
                  QString::fromUtf8(talvenik::WeaponClassLabel(c).data()));
        const QString description = iface->text(QAccessible::Description);
        EXPECT_TRUE(description.startsWith(iface->text(QAccessible::Value))) << k;
        // Counts the ratios whose description says more than their value. For VIRIDIA these are
        // Slicer ("1 低" against "1") and Shot ("11 高" against "11"), hence the 2 expected below.
        withClass += description != iface->text(QAccessible::Value) ? 1 : 0;
    }
    EXPECT_EQ(withClass, 2);

    // The rare item list reads with its frame's caption, and its text.
    QAccessibleInterface* rare = Accessible(kRareItemsField);
    ASSERT_NE(rare, nullptr);
    EXPECT_EQ(rare->text(QAccessible::Name), U("ID固有レア"));
    // The list is an edit, so its content is read through the text interface, over the whole range
    // from 0 to characterCount(), rather than as a value.
    ASSERT_NE(rare->textInterface(), nullptr);
    EXPECT_FALSE(rare->textInterface()->text(0, rare->textInterface()->characterCount()).isEmpty());
    EXPECT_TRUE(rare->state().readOnly);
}

TEST_F(MainWindowAccessTest, TheReadingsFollowEveryChangeOfTheName) {
    // WHITILL swaps the two: Slicer high, Shot low. A name of one letter
    // 'E' is WHITILL, 'Z' is VIRIDIA.
    TypeName("E");
    ExpectReads(*m_dlg, {{kSectionIdDisplay, "Section ID", "WHITILL", "WHITILL"},
                         {Cell(WeaponClass::Slicer), "スライサー", "13 高", "13"},
                         {Cell(WeaponClass::Shot), "ショット", "1 低", "1"}});
    // Without this the next letter would be added to the first, giving "EZ" instead of "Z". It
    // also takes the panel through its empty state between two IDs.
    QTest::keyClick(Name(), Qt::Key_Backspace);
    // An empty name: the template's dashes, in no class.
    ExpectReads(*m_dlg, {{kSectionIdDisplay, "Section ID", "-", "-"},
                         {kNameSizeDisplay, "Name Size", "0", "0"},
                         {Cell(WeaponClass::Shot), "ショット", "-", "-"},
                         {kRemarkDisplay, "備考/特色", "", ""},
                         {kAppraisalBonusDisplay, "優遇される鑑定補正", "-", "-"}});
    TypeName("Z");
    ExpectReads(*m_dlg, {{kSectionIdDisplay, "Section ID", "VIRIDIA", "VIRIDIA"},
                         {kNameSizeDisplay, "Name Size", "1", "1"},
                         {Cell(WeaponClass::Shot), "ショット", "11 高", "11"}});
}

TEST_F(MainWindowAccessTest, TheResultsAreLabelsOfTheWindowInReadingOrder) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_dlg.get());
    ASSERT_NE(window, nullptr);
    // Top to bottom, the ratios column by column as their captions list them.
    const std::vector<int> order = {kAppraisalBonusDisplay,
                                    kNameSizeDisplay,
                                    kSectionIdDisplay,
                                    Cell(WeaponClass::Saber),
                                    Cell(WeaponClass::Sword),
                                    Cell(WeaponClass::Dagger),
                                    Cell(WeaponClass::Partisan),
                                    Cell(WeaponClass::Slicer),
                                    Cell(WeaponClass::Handgun),
                                    Cell(WeaponClass::Rifle),
                                    Cell(WeaponClass::Machinegun),
                                    Cell(WeaponClass::Shot),
                                    Cell(WeaponClass::Cane),
                                    Cell(WeaponClass::Rod),
                                    Cell(WeaponClass::Wand),
                                    kRemarkDisplay};
    // Starts below the first valid index, so the first label may be child 0. indexOfChild() gives
    // -1 for a widget that is no child, which the comparison below rejects too.
    int previous = -1;
    for (int id : order) {
        QAccessibleInterface* label = Accessible(id);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->role(), QAccessible::StaticText) << id;
        EXPECT_EQ(label->parent(), window) << id;
        const int index = window->indexOfChild(label);
        // Indexes must rise but need not be consecutive: other children of the window may stand
        // between two results.
        EXPECT_GT(index, previous) << id;
        // The way back from index to child must give the same interface, so that walking down the
        // tree and looking up a label agree.
        EXPECT_EQ(window->child(index), label) << id;
        previous = index;
    }
}

// ---------------------------------------------------------------------------
// The keyboard

// Once a pop-up menu is up, notes where and what it shows, then presses
// `keys` in it one by one.
struct KeyboardMenu {
    bool shown = false;
    QPoint shownAt;
    QStringList items;

    // Call this before the key that opens the menu. That key click does not return while the menu
    // runs its own event loop, so the queued timer is what reaches the menu. The lambda keeps
    // `this`, so the object must live until the timer has fired; the keys are copied.
    void PressWhenShown(std::vector<Qt::Key> keys) {
        QTimer::singleShot(0, qApp, [this, keys] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Leaves only the lambda. `shown` then stays false, and the test's own assertion on it
            // stops the test.
            ASSERT_NE(menu, nullptr);
            shown = true;
            shownAt = menu->pos();
            // Read before any key is sent, because a key may close the menu. Entries become the
            // command number and the text, such as "1038 データシート", and a separator becomes "-".
            for (QAction* action : menu->actions())
                items << (action->isSeparator() ? QStringLiteral("-")
                                                : QStringLiteral("%1 %2")
                                                      .arg(action->data().toInt())
                                                      .arg(action->text()));
            // A key that closes the menu has to be the last one in the list.
            for (const Qt::Key key : keys)
                QTest::keyClick(menu, key);
        });
    }
};

// All four ways run in the same window, so each round must leave it visible, active and without a
// pop-up for the next.
TEST_F(MainWindowAccessTest, ShiftF10AndTheMenuKeyOpenMenu138AtTheFocusedControl) {
    const struct {
        const char* label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focused; // 0: none of the controls
    } ways[] = {
        {"Shift+F10 in the name field", Qt::Key_F10, Qt::ShiftModifier, kNameField},
        {"Menu key on a button", Qt::Key_Menu, Qt::NoModifier, kHelpButton},
        {"Menu key in the rare item list", Qt::Key_Menu, Qt::NoModifier, kRareItemsField},
        {"Shift+F10 with no control focused", Qt::Key_F10, Qt::ShiftModifier, 0},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.label);
        QWidget* focused = way.focused ? m_dlg->item(way.focused) : m_dlg.get();
        if (way.focused) {
            focused->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(focused->hasFocus());
        } else {
            // The previous round left the focus in the rare item list; here the window takes it
            // instead.
            m_dlg->setFocus();
        }
        KeyboardMenu menu;
        menu.PressWhenShown({Qt::Key_Escape});
        QTest::keyClick(focused, way.key, way.modifiers);
        ASSERT_TRUE(menu.shown);
        // The menu's corner is expected at the middle of the focused widget, in screen
        // coordinates. QRect's centre rounds down: a control of 100 by 20 pixels has it at (49,
        // 9).
        const QPoint centre = way.focused ? focused->mapToGlobal(focused->rect().center())
                                          : m_dlg->mapToGlobal(m_dlg->rect().center());
        EXPECT_EQ(menu.shownAt, centre);
        EXPECT_THAT(menu.items, ElementsAre(U("1038 データシート"), U("1022 マグエサ起動"),
                                            U("1035 エレメント一覧表示"), U("1039 オストラベル"),
                                            U("3 アプリケーション情報"), U("32771 ヘルプ（html）"),
                                            QStringLiteral("-"), U("57665 終了")));
        // Escape closed it, and nothing ran.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(m_dlg->isVisible());
        // The next round's focus check needs the window active again after the pop-up.
        m_dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    }
    // The keys leave the name as it was.
    EXPECT_EQ(m_dlg->itemText(kNameField), QString());
}

TEST_F(MainWindowAccessTest, AnItemChosenByKeysRunsItsCommand) {
    // Set up before the menu opens, so that it is already watching when the command brings up its
    // modal dialog.
    ModalWatcher watcher(m_dlg.get());
    Name()->setFocus();
    // Down five times: アプリケーション情報.
    KeyboardMenu menu;
    // Nothing is selected when the menu opens, so the first Down lands on the first entry: 1038,
    // 1022, 1035, 1039, then 3 on the fifth. Return runs that one.
    menu.PressWhenShown(
        {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    QTest::keyClick(Name(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menu.shown);
    ASSERT_TRUE(watcher.WaitForAny());
    EXPECT_THAT(watcher.seen, ElementsAre(QStringLiteral("dialog|100|application modal")));

    // Up from the top: 終了 ends the program, as the button does.
    TypeName("abc");
    // A second helper, because `shown` and `items` are never reset and would carry over from the
    // first menu.
    KeyboardMenu exit;
    // With nothing selected, Up wraps round to the last entry, 57665.
    exit.PressWhenShown({Qt::Key_Up, Qt::Key_Return});
    QTest::keyClick(Name(), Qt::Key_Menu);
    // Keeps events running until the window has hidden itself, and returns as soon as it has; the
    // 30 seconds are only an upper bound.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dlg->isVisible(); }, 30000));
}

} // namespace
