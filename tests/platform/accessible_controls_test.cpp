// SPDX-License-Identifier: MIT
// What screen readers find in the program's own controls, read through the
// toolkit's accessibility interfaces, and how the keyboard drives them.
#include "platform/accessible_controls.h"
#include "platform/static_text.h"
#include "platform/template_dialog.h"
#include "platform/track_bar.h"
#include "resources/dialog_template.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

namespace res = talvenik::res;
using talvenik::StaticText;
using talvenik::TemplateDialog;
using talvenik::TrackBar;
using ::testing::ElementsAre;
using K = res::ControlKind;

// Small templates of the test's own, with the kinds of control each group
// of tests needs. Their numbers are nobody's resources.

// A sunken display and a plain label beside it.
constexpr int kDisplay = 10;
constexpr int kLabel = 11;
// The first two controls differ in how they get a name: one test gives the display a caption,
// while the label has none and is named by its text.
constexpr res::ControlTemplate kDisplayControls[] = {
    {kDisplay, K::Static, "-", 62, 9, 44, 10, res::kCenter | res::kCenterV | res::kSunken},
    {kLabel, K::Static, "30sec", 11, 25, 18, 8, res::kLeft},
    {res::kCancelCommand, K::PushButton, "閉じる", 106, 80, 50, 14, res::kTabStop},
};
constexpr res::DialogTemplate kDisplayBox{
    9101, "Fixture display", 163, 101, "ＭＳ Ｐゴシック", 9, false, kDisplayControls,
};

// A static that reports clicks, beside the default OK.
constexpr int kLink = 20;
// The OK button carries kDefault so that a Return the link failed to handle would have somewhere
// to go. The check that the dialog is still visible after the key presses depends on that.
constexpr res::ControlTemplate kLinkControls[] = {
    {kLink, K::Static, "", 40, 43, 189, 8, res::kLeft | res::kNotify},
    {res::kOkCommand, K::PushButton, "OK", 192, 7, 50, 14, res::kDefault | res::kTabStop},
};
constexpr res::DialogTemplate kLinkBox{
    9102, "Fixture link", 249, 147, "ＭＳ Ｐゴシック", 9, false, kLinkControls,
};

// Five radios in one group, the last of them the tab stop, closed by a
// static that opens the next group.
constexpr int kRadio1 = 30;
constexpr int kRadio2 = 31;
constexpr int kRadio3 = 32;
constexpr int kRadio4 = 33;
constexpr int kRadio5 = 34;
// The one kGroup flag, on the static after the radios, ends their group. The arrow keys therefore
// turn round between kRadio5 and kRadio1, and the order of these rows is the order in which they
// move.
constexpr res::ControlTemplate kRadioControls[] = {
    {kRadio1, K::RadioButton, "HU", 7, 7, 32, 10, res::kNone},
    {kRadio2, K::RadioButton, "RA", 54, 7, 31, 10, res::kNone},
    {kRadio3, K::RadioButton, "FO", 98, 7, 31, 10, res::kNone},
    {kRadio4, K::RadioButton, "セイバー", 7, 20, 38, 10, res::kNone},
    {kRadio5, K::RadioButton, "相違点", 54, 20, 32, 11, res::kTabStop},
    {-1, K::Static, "略英語表記", 7, 40, 100, 10, res::kLeftNoWrap | res::kSunken | res::kGroup},
    {res::kCancelCommand, K::PushButton, "閉じる", 130, 40, 50, 14, res::kDefault},
};
constexpr res::DialogTemplate kRadioBox{
    9103, "Fixture radios", 200, 60, "ＭＳ Ｐゴシック", 9, false, kRadioControls,
};

// A missing interface is reported here but the null is still returned, because a fatal assertion
// cannot be used in a function that returns a value. Tests that keep the pointer assert on it
// again before using it. Qt's accessibility cache owns the interface, so nothing here deletes it.
QAccessibleInterface* Accessible(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(iface, nullptr);
    return iface;
}

TEST(AccessibleStaticText, APlainStaticIsALabelNamedByItsText) {
    StaticText label(talvenik::res::kLeft);
    label.setText(QStringLiteral("経過時間\n（秒）"));
    QAccessibleInterface* iface = Accessible(&label);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    // On one line, as it reads.
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("経過時間 （秒）"));
    // Comparing with QString() accepts an empty string as well as a null one.
    EXPECT_EQ(iface->text(QAccessible::Value), QString());
    EXPECT_FALSE(iface->state().focusable);
    EXPECT_FALSE(iface->state().linked);
    // A name set for it wins, as for any widget.
    label.setAccessibleName(QStringLiteral("Name"));
    // The interface was fetched before the name was set, so this also shows that it asks the
    // widget anew instead of keeping what it first read.
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Name"));
}

// With a caption the roles of the strings shift: the caption is the name, and the text joined with
// the note becomes the description. Text "11" with note "高" reads "11 高"; if either is empty, the
// joining space goes too.
TEST(AccessibleStaticText, ACaptionedStaticReadsAsItsCaptionWithItsTextAndNote) {
    StaticText label(talvenik::res::kCenter);
    QString note;
    // The callback holds the note by reference, so assigning to the variable changes the reading
    // without setting the caption again.
    label.setAccessibleCaption(QStringLiteral("ショット"), [&note] { return note; });
    QAccessibleInterface* iface = Accessible(&label);
    ASSERT_NE(iface, nullptr);
    const struct {
        const char* text;
        const char* note;
        const char* reading;
    } cases[] = {
        {"11", "高", "11 高"}, {"1", "低", "1 低"},
        {"5", "", "5"},        // in neither class, it says neither
        {"-", "", "-"},        // nothing to show yet
        {"", "", ""},          // an empty remark reads as nothing
        {"", "高", "高"},      // a note alone
        {"A\r\nB", "", "A B"}, // one line
        {"&x", "", "x"},       // prefixes worked out, as shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The note is changed before the text, so that anything reading the label in answer to
        // setText finds the pair that belongs together.
        note = QString::fromUtf8(c.note);
        label.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(iface->role(), QAccessible::StaticText);
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("ショット"));
        EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(c.reading));
        EXPECT_EQ(label.accessibleReading(), QString::fromUtf8(c.reading));
        // Compared with the label's own accessor instead of a literal: this ties the two together
        // but does not say what the value is.
        EXPECT_EQ(iface->text(QAccessible::Value), label.accessibleText());
    }
    // The texts set in the loop have not replaced the caption as the widget's name.
    EXPECT_EQ(label.accessibleName(), QStringLiteral("ショット"));
}

TEST(AccessibleStaticText, TheTemplateDialogLeavesACaptionedStaticItsName) {
    TemplateDialog dialog(kDisplayBox);
    auto* display = dialog.itemAs<StaticText>(kDisplay);
    ASSERT_NE(display, nullptr);
    // The caption has to be there before setItemText, since the point is that a later text does
    // not overwrite it. The name stays, and "5sec" turns up in the description.
    display->setAccessibleCaption(QStringLiteral("経過時間（秒）"));
    dialog.setItemText(kDisplay, QStringLiteral("5sec"));
    EXPECT_EQ(display->accessibleName(), QStringLiteral("経過時間（秒）"));
    EXPECT_EQ(Accessible(display)->text(QAccessible::Description), QStringLiteral("5sec"));
    // A static without a caption is still named by what it shows.
    dialog.setItemText(kLabel, QStringLiteral("1min"));
    EXPECT_EQ(dialog.item(kLabel)->accessibleName(), QStringLiteral("1min"));
}

TEST(AccessibleStaticText, ALinkIsAFocusableLinkThatReturnAndSpaceFollow) {
    TemplateDialog dialog(kLinkBox);
    auto* link = dialog.itemAs<StaticText>(kLink);
    ASSERT_NE(link, nullptr);
    dialog.setItemText(kLink, QStringLiteral("https://example.org/"));
    QAccessibleInterface* iface = Accessible(link);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_FALSE(iface->state().focusable);

    // The interface was obtained while this was still a plain static. Role and states must follow
    // the switch on the same object, because a screen reader may hold on to it.
    link->setLink(true);
    EXPECT_EQ(iface->role(), QAccessible::Link);
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_TRUE(iface->state().linked);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("https://example.org/"));
    // Tab reaches it; a click follows it without taking the focus.
    EXPECT_EQ(link->focusPolicy(), Qt::TabFocus);

    QSignalSpy clicks(link, &StaticText::clicked);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Return);
    QTest::keyClick(link, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(link, Qt::Key_Space);
    // One click each for Return, the keypad's Enter and Space.
    EXPECT_EQ(clicks.count(), 3);
    // A held key follows it once; other keys and chords are not the link's.
    QTest::keyPress(link, Qt::Key_Space);
    // Built by hand for its last argument, which marks the event as an auto-repeat; QTest's key
    // functions send fresh presses.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(link, &repeat);
    QTest::keyRelease(link, Qt::Key_Space);
    QTest::keyClick(link, Qt::Key_A);
    QTest::keyClick(link, Qt::Key_Space, Qt::ControlModifier);
    // The count goes from 3 to 4 for the first press of Space. The repeat, the letter and
    // Ctrl+Space add nothing.
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_TRUE(dialog.isVisible()) << "Return on the link is not the default button's";

    // The screen reader's own way in: the press action.
    ASSERT_NE(iface->actionInterface(), nullptr);
    EXPECT_TRUE(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 5);
    // A disabled link must ignore the press action as well, so the count stays at the 5 reached
    // while it was enabled.
    link->setEnabled(false);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 5);
}

TEST(AccessibleStaticText, TheFocusOnALinkIsDrawn) {
    TemplateDialog dialog(kLinkBox);
    auto* link = dialog.itemAs<StaticText>(kLink);
    ASSERT_NE(link, nullptr);
    dialog.setItemText(kLink, QStringLiteral("https://example.org/"));
    link->setLink(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    // A widget has the keyboard focus only while its window is active, so without this wait the
    // later hasFocus check could fail for reasons that have nothing to do with the link.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Focus is parked on the OK button first, so that the first picture surely shows the link
    // without it.
    dialog.item(res::kOkCommand)->setFocus();
    const QImage without = link->grab().toImage();
    link->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link->hasFocus());
    const QImage with = link->grab().toImage();
    // The loop uses the coordinates of one picture for both, so their sizes must agree first.
    ASSERT_EQ(with.size(), without.size());
    // Counts the pixels that changed. The bar is half the link's width: for a link 200 pixels wide
    // more than 100 must differ, which a frame's top and bottom edges reach easily.
    int differ = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            differ += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    // A frame around the text, not a repaint of a few pixels.
    EXPECT_GT(differ, link->width() / 2);
}

TEST(TrackBar, KeysMoveAsATrackbarMoves) {
    TrackBar bar;
    bar.setRange(1, 20);
    bar.setPageStep(2);
    bar.setValue(10);
    // The rows are one continuous walk from 10: Left 9, Up 8, PageUp 6 by the page step of 2, and
    // so on. Up and PageUp lower the value here, the reverse of a plain QSlider. Presses at 1 and
    // at 20 show that the ends hold instead of wrapping.
    const struct {
        Qt::Key key;
        int position;
    } presses[] = {
        {Qt::Key_Left, 9},   {Qt::Key_Up, 8},        {Qt::Key_PageUp, 6}, {Qt::Key_Right, 7},
        {Qt::Key_Down, 8},   {Qt::Key_PageDown, 10}, {Qt::Key_Home, 1},   {Qt::Key_Up, 1},
        {Qt::Key_PageUp, 1}, {Qt::Key_End, 20},      {Qt::Key_Down, 20},  {Qt::Key_PageDown, 20},
    };
    for (const auto& p : presses) {
        QTest::keyClick(&bar, p.key);
        EXPECT_EQ(bar.value(), p.position) << p.key;
    }
    // The keypad's keys as well.
    QTest::keyClick(&bar, Qt::Key_Left, Qt::KeypadModifier);
    // One step down from 20, where the last row of the table left the bar.
    EXPECT_EQ(bar.value(), 19);
}

TEST(TrackBar, ScreenReadersReadItsReadout) {
    TrackBar bar;
    bar.setRange(1, 20);
    bar.setValue(3);
    QAccessibleInterface* iface = Accessible(&bar);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Slider);
    // Without a readout, the position as it stands.
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("3"));
    ASSERT_NE(iface->valueInterface(), nullptr);
    EXPECT_EQ(iface->valueInterface()->currentValue().toInt(), 3);

    // The first argument is the worth of one position, used for the numeric interface; the
    // function makes the spoken text. Positions 1 to 20 thus become 30 to 600 in steps of 30, and
    // position 3 reads as 90.
    bar.setReadout(30, [](int position) { return QStringLiteral("%1s").arg(position * 30); });
    QAccessibleValueInterface* value = iface->valueInterface();
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("90s"));
    EXPECT_EQ(value->currentValue().toInt(), 90);
    EXPECT_EQ(value->minimumValue().toInt(), 30);
    EXPECT_EQ(value->maximumValue().toInt(), 600);
    EXPECT_EQ(value->minimumStepSize().toInt(), 30);
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("120s"));
    // A value set by the screen reader moves the bar to the nearest position.
    value->setCurrentValue(200);
    // 200 / 30 is about 6.67, which rounds to position 7; cutting off the fraction would give 6.
    EXPECT_EQ(bar.value(), 7);
    value->setCurrentValue(10000);
    // Beyond the maximum of 600 the bar stops at its last position.
    EXPECT_EQ(bar.value(), 20);
    value->setCurrentValue(QStringLiteral("not a number"));
    // Text that is no number is not ignored, or the bar would still be at 20. It lands on the
    // lowest position, as a 0 would.
    EXPECT_EQ(bar.value(), 1);
}

class RadioDialog : public TemplateDialog {
public:
    RadioDialog() : TemplateDialog(kRadioBox) {}
    std::vector<int> commands;

protected:
    // Notes the id before passing it on, so the record is complete and in order whatever the base
    // class then does with the command.
    void handleCommand(int id) override {
        commands.push_back(id);
        TemplateDialog::handleCommand(id);
    }
};

TEST(RadioGroupKeys, ArrowsSelectTheNextOrPreviousInTemplateOrder) {
    RadioDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.checkRadioButton(kRadio1, kRadio5, kRadio1);
    dialog.item(kRadio1)->setFocus();
    // Each row starts from the button the row before it selected, so the order matters. Down and
    // Right go forward, Up and Left back.
    const struct {
        Qt::Key key;
        int selected;
    } presses[] = {
        {Qt::Key_Down, kRadio2}, {Qt::Key_Right, kRadio3},
        {Qt::Key_Down, kRadio4}, {Qt::Key_Up, kRadio3},
        {Qt::Key_Left, kRadio2}, {Qt::Key_Left, kRadio1},
        {Qt::Key_Up, kRadio5}, // round to the last
        {Qt::Key_Left, kRadio4}, {Qt::Key_Right, kRadio5},
        {Qt::Key_Down, kRadio1}, // and to the first
    };
    for (const auto& p : presses) {
        // The key goes to whatever has the focus now, not to a fixed button, so a press that
        // failed to move the focus upsets the rows after it too.
        QTest::keyClick(QApplication::focusWidget(), p.key);
        EXPECT_EQ(QApplication::focusWidget(), dialog.item(p.selected)) << p.selected;
        EXPECT_EQ(dialog.checkState(p.selected), 1) << p.selected;
        // back() on an empty vector is undefined, hence the fatal check.
        ASSERT_FALSE(dialog.commands.empty());
        EXPECT_EQ(dialog.commands.back(), p.selected) << "the command of a click";
    }
    // Exactly one command for each press: none from the initial checkRadioButton or setFocus, and
    // none for the button that loses its mark.
    EXPECT_EQ(dialog.commands.size(), std::size(presses));
    // Only one is ever set.
    int checked = 0;
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>())
        checked += radio->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
}

TEST(RadioGroupKeys, DisabledAndHiddenButtonsArePassedOver) {
    RadioDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // With the second disabled and the third hidden, Down from the first must reach the fourth,
    // and Up must come back over the same two. The test checks no button beforehand; it just sets
    // the focus.
    dialog.enableItem(kRadio2, false);
    dialog.item(kRadio3)->hide();
    dialog.item(kRadio1)->setFocus();
    QTest::keyClick(dialog.item(kRadio1), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), dialog.item(kRadio4));
    EXPECT_EQ(dialog.checkState(kRadio4), 1);
    QTest::keyClick(dialog.item(kRadio4), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), dialog.item(kRadio1));
    EXPECT_EQ(dialog.checkState(kRadio1), 1);
}

} // namespace
