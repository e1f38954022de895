// SPDX-License-Identifier: MIT
#include "platform/byte_limited_line_edit.h"
#include "platform/multi_line_edit.h"
#include "platform/static_text.h"
#include "platform/template_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using talvenik::TemplateDialog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records what reaches the hooks; the default handling still runs.
class RecordingDialog : public TemplateDialog {
public:
    explicit RecordingDialog(int id) : TemplateDialog(id) {}

    std::vector<int> commands;
    std::vector<int> editChanges;
    std::vector<std::pair<int, int>> sliderChanges;
    std::vector<QString> textsSeen; // the edit's text as each change notice saw it
    int surfacePresses = 0;

    using TemplateDialog::keyPressEvent;

protected:
    void handleCommand(int id) override {
        commands.push_back(id);
        TemplateDialog::handleCommand(id);
    }
    void handleEditChange(int id) override {
        editChanges.push_back(id);
        textsSeen.push_back(itemText(id));
    }
    void handleSliderChange(int id, int position) override {
        sliderChanges.emplace_back(id, position);
    }
    void mousePressEvent(QMouseEvent* event) override {
        ++surfacePresses;
        TemplateDialog::mousePressEvent(event);
    }
};

void PressKey(QWidget* target, int key) {
    QTest::keyClick(target, static_cast<Qt::Key>(key));
}

TEST(TemplateDialog, FindsControlsByIdAndOnlyThose) {
    TemplateDialog dialog(102);
    EXPECT_NE(dialog.itemAs<talvenik::ByteLimitedLineEdit>(1000), nullptr);
    EXPECT_NE(dialog.itemAs<talvenik::MultiLineEdit>(1021), nullptr);
    EXPECT_NE(dialog.itemAs<talvenik::StaticText>(1076), nullptr);
    EXPECT_NE(dialog.itemAs<QPushButton>(57665), nullptr);
    EXPECT_EQ(dialog.itemAs<QPushButton>(1000), nullptr); // wrong kind
    EXPECT_EQ(dialog.item(-1), nullptr);                  // the labels without an id
    EXPECT_EQ(dialog.item(4242), nullptr);

    QWidget* name = dialog.item(1000);
    EXPECT_EQ(name->objectName(), QStringLiteral("item1000"));
    EXPECT_EQ(name->property("controlId").toInt(), 1000);
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("item1077")), dialog.item(1077));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TALVENIK"));
}

TEST(TemplateDialog, UnknownTemplateGivesAnEmptyDialog) {
    TemplateDialog dialog(4711);
    EXPECT_EQ(dialog.item(1), nullptr);
    dialog.setItemText(1, QStringLiteral("x")); // nothing to set, nothing breaks
    EXPECT_EQ(dialog.itemText(1), QString());
    EXPECT_EQ(dialog.checkState(1), 0);
}

TEST(TemplateDialog, TemplateTextsFlagsAndKinds) {
    TemplateDialog dialog(102);
    EXPECT_EQ(dialog.itemText(1038), QStringLiteral("データシート"));
    EXPECT_EQ(dialog.itemText(1003), QStringLiteral("0"));
    EXPECT_EQ(dialog.itemText(1000), QString());
    EXPECT_TRUE(dialog.item(1)->isHidden());
    EXPECT_TRUE(dialog.item(1)->isEnabled());
    EXPECT_TRUE(dialog.item(2)->isHidden());
    EXPECT_FALSE(dialog.item(1038)->isHidden());
    EXPECT_EQ(dialog.defaultButtonId(), 1);
    EXPECT_TRUE(dialog.itemAs<QPushButton>(1)->isDefault());

    TemplateDialog timer(133);
    EXPECT_FALSE(timer.item(1)->isEnabled());
    EXPECT_TRUE(timer.item(1)->isHidden());
    EXPECT_EQ(timer.itemAs<QSlider>(1024)->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(timer.itemAs<QSlider>(1024)->orientation(), Qt::Horizontal);
    EXPECT_NE(timer.itemAs<QCheckBox>(1026), nullptr);

    // Two default buttons: the later one is the default.
    TemplateDialog sheet(139);
    EXPECT_EQ(sheet.defaultButtonId(), 2);
    EXPECT_FALSE(sheet.itemAs<QPushButton>(1)->isDefault());
}

TEST(TemplateDialog, AccessibleNamesComeFromCaptionsOrTheLabelBeside) {
    TemplateDialog dialog(102);
    EXPECT_EQ(dialog.item(1000)->accessibleName(), QStringLiteral("Name"));
    EXPECT_EQ(dialog.item(1021)->accessibleName(), QStringLiteral("ID固有レア")); // its frame
    EXPECT_EQ(dialog.item(1038)->accessibleName(), QStringLiteral("データシート"));
    EXPECT_EQ(dialog.item(1003)->accessibleName(), QStringLiteral("0"));
    dialog.setItemText(1003, QStringLiteral("12"));
    EXPECT_EQ(dialog.item(1003)->accessibleName(), QStringLiteral("12"));

    TemplateDialog timer(133);
    EXPECT_EQ(timer.item(1024)->accessibleName(), QStringLiteral("30sec"));

    TemplateDialog sheet(139);
    EXPECT_EQ(sheet.item(1049)->accessibleName(), QStringLiteral("Static"));
    sheet.setItemText(1048, QStringLiteral("Hunter"));
    EXPECT_EQ(sheet.item(1049)->accessibleName(), QStringLiteral("Hunter"));
}

// A read-only multi-line edit sits on the window's colour, as a static does,
// without a palette of its own: its scroll bars keep the window's palette.
TEST(TemplateDialog, ReadOnlyMultiLineEditsSitOnTheWindowColour) {
    TemplateDialog about(100);
    auto* notes = about.itemAs<talvenik::MultiLineEdit>(1032);
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->isReadOnly());
    notes->replaceText(QString());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QImage page = notes->viewport()->grab().toImage();
    const QColor window = about.palette().color(QPalette::Window);
    ASSERT_NE(window, about.palette().color(QPalette::Base));
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() / 2), window);
    EXPECT_EQ(page.pixelColor(page.width() - 2, page.height() - 2), window);
    EXPECT_EQ(notes->palette().cacheKey(), about.palette().cacheKey());
}

TEST(TemplateDialog, MultiLineEditsFollowTheirStyle) {
    TemplateDialog main(102);
    auto* rare = main.itemAs<talvenik::MultiLineEdit>(1021);
    EXPECT_TRUE(rare->isReadOnly());
    EXPECT_EQ(rare->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(rare->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(rare->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(rare->frameShape(), QFrame::NoFrame);

    TemplateDialog about(100);
    auto* notes = about.itemAs<talvenik::MultiLineEdit>(1032);
    EXPECT_EQ(notes->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(notes->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_NE(notes->frameShape(), QFrame::NoFrame);

    // Every kind of line end ends a line; the text reads back with CR LF.
    about.setItemText(1032, QStringLiteral("a\r\nb\nc\rd"));
    EXPECT_EQ(notes->blockCount(), 4);
    EXPECT_EQ(about.itemText(1032), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

TEST(TemplateDialog, TabOrderIsTemplateOrder) {
    TemplateDialog dialog(102);
    std::vector<int> order;
    QWidget* w = dialog.item(1000);
    do {
        const QVariant id = w->property("controlId");
        if (id.isValid() && (w->focusPolicy() & Qt::TabFocus))
            order.push_back(id.toInt());
        w = w->nextInFocusChain();
    } while (w != dialog.item(1000));
    EXPECT_THAT(order,
                ElementsAre(1000, 1038, 1035, 1022, 3, 32771, 57665, 1021, 1, 2, 1039, 1075, 1077));
}

TEST(TemplateDialog, SettingAnEditsTextNotifiesOncePerCallEvenWhenUnchanged) {
    RecordingDialog dialog(102);
    dialog.setItemText(1000, QStringLiteral("Alice"));
    dialog.setItemText(1000, QStringLiteral("Alice"));
    dialog.setItemText(1000, QString());
    dialog.setItemText(1021, QStringLiteral("line 1\r\nline 2"));
    dialog.setItemText(1021, QStringLiteral("line 1\r\nline 2"));
    EXPECT_THAT(dialog.editChanges, ElementsAre(1000, 1000, 1000, 1021, 1021));
    EXPECT_EQ(dialog.textsSeen[0], QStringLiteral("Alice"));
    EXPECT_EQ(dialog.textsSeen[2], QString());
    EXPECT_EQ(dialog.itemText(1021), QStringLiteral("line 1\r\nline 2"));
    // Setting a static's text is no edit change.
    dialog.setItemText(1003, QStringLiteral("5"));
    EXPECT_EQ(dialog.editChanges.size(), 5u);
}

TEST(TemplateDialog, TypingNotifiesLikeSettingTheText) {
    RecordingDialog dialog(102);
    QTest::keyClicks(dialog.item(1000), QStringLiteral("ab"));
    EXPECT_THAT(dialog.editChanges, ElementsAre(1000, 1000));
    EXPECT_EQ(dialog.textsSeen.back(), QStringLiteral("ab"));
}

TEST(TemplateDialog, ClicksBecomeCommands) {
    RecordingDialog dialog(102);
    QTest::mouseClick(dialog.item(1038), Qt::LeftButton);
    QTest::mouseClick(dialog.item(1076), Qt::LeftButton); // the notifying static
    EXPECT_THAT(dialog.commands, ElementsAre(1038, 1076));

    // A right click stays with the button; it does not reach the dialog's surface.
    QTest::mouseClick(dialog.item(1038), Qt::RightButton);
    EXPECT_EQ(dialog.surfacePresses, 0);
    EXPECT_EQ(dialog.commands.size(), 2u);

    RecordingDialog timer(133);
    QTest::mouseClick(timer.item(1026), Qt::LeftButton);
    EXPECT_THAT(timer.commands, ElementsAre(1026));
    EXPECT_EQ(timer.checkState(1026), 1);
    // A disabled button sends nothing.
    QTest::mouseClick(timer.item(1), Qt::LeftButton);
    EXPECT_THAT(timer.commands, ElementsAre(1026));
}

TEST(TemplateDialog, CommandsOneAndTwoEndTheDialog) {
    RecordingDialog ok(100);
    ok.show();
    QTest::mouseClick(ok.item(1), Qt::LeftButton);
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    EXPECT_FALSE(ok.isVisible());

    RecordingDialog closed(137);
    closed.show();
    QTest::mouseClick(closed.item(2), Qt::LeftButton);
    EXPECT_EQ(closed.result(), QDialog::Rejected);
    EXPECT_FALSE(closed.isVisible());
}

TEST(TemplateDialog, EscapeAndTheCloseBoxSendCommandTwo) {
    RecordingDialog dialog(100);
    dialog.show();
    PressKey(dialog.item(1032), Qt::Key_Escape);
    EXPECT_THAT(dialog.commands, ElementsAre(2));
    EXPECT_FALSE(dialog.isVisible());

    RecordingDialog other(133);
    other.show();
    EXPECT_TRUE(other.close());
    EXPECT_THAT(other.commands, ElementsAre(2));
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

TEST(TemplateDialog, EnterGoesToTheDefaultButtonWhenItIsEnabledHiddenOrNot) {
    struct Case {
        int dialog;
        int focus; // control the key goes to
        std::vector<int> commands;
    } cases[] = {
        {137, -1, {1}},   // hidden, enabled default button 1
        {133, 1024, {}},  // default button 1 disabled: nothing
        {139, 1078, {2}}, // two defaults, the later one (2) counts
        {100, 1032, {1}}, // visible default OK
    };
    for (const Case& c : cases) {
        RecordingDialog dialog(c.dialog);
        dialog.show();
        QWidget* target = c.focus == -1 ? static_cast<QWidget*>(&dialog) : dialog.item(c.focus);
        PressKey(target, Qt::Key_Return);
        EXPECT_EQ(dialog.commands, c.commands) << c.dialog;
    }
}

TEST(TemplateDialog, EnterOnAFocusedPushButtonIsThatButtonsCommand) {
    RecordingDialog dialog(133);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.item(1038)->setFocus();
    ASSERT_EQ(dialog.focusWidget(), dialog.item(1038));
    PressKey(dialog.item(1038), Qt::Key_Return);
    EXPECT_THAT(dialog.commands, ElementsAre(1038));
}

TEST(TemplateDialog, AMultiLineEditThatWantsEnterKeepsIt) {
    RecordingDialog dialog(102);
    dialog.show();
    PressKey(dialog.item(1021), Qt::Key_Return);
    EXPECT_THAT(dialog.commands, IsEmpty());
    // Without that style the key reaches the default button.
    RecordingDialog sheet(139);
    sheet.show();
    PressKey(sheet.item(1049), Qt::Key_Return);
    EXPECT_THAT(sheet.commands, ElementsAre(2));
}

TEST(TemplateDialog, RadioButtonsAreExclusiveWithinTheirGroup) {
    RecordingDialog sheet(139);
    sheet.checkRadioButton(1042, 1044, 1042);
    EXPECT_EQ(sheet.checkState(1042), 1);
    EXPECT_EQ(sheet.checkState(1043), 0);
    QTest::mouseClick(sheet.item(1078), Qt::LeftButton);
    EXPECT_THAT(sheet.commands, ElementsAre(1078));
    EXPECT_EQ(sheet.checkState(1078), 1);
    EXPECT_EQ(sheet.checkState(1042), 0); // one group of 23
    int checked = 0;
    for (QRadioButton* radio : sheet.findChildren<QRadioButton*>())
        checked += radio->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);

    sheet.checkRadioButton(1042, 1044, 1043);
    EXPECT_EQ(sheet.checkState(1043), 1);
    EXPECT_EQ(sheet.checkState(1078), 0);
    // Clearing the checked radio of an exclusive group works too.
    sheet.setCheckState(1043, 0);
    EXPECT_EQ(sheet.checkState(1043), 0);
}

TEST(TemplateDialog, CheckStateReadsBackAsSet) {
    TemplateDialog timer(133);
    struct Case {
        int set, read;
    } cases[] = {{1, 1}, {0, 0}, {2, 1}, {-1, 1}, {0, 0}};
    for (const Case& c : cases) {
        timer.setCheckState(1026, c.set);
        EXPECT_EQ(timer.checkState(1026), c.read) << c.set;
    }
    EXPECT_EQ(timer.checkState(1025), 0); // a push button has no check
}

TEST(TemplateDialog, SliderMovesReachTheHook) {
    RecordingDialog timer(133);
    auto* slider = timer.itemAs<QSlider>(1024);
    slider->setRange(1, 20);
    slider->setValue(3);
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(timer.sliderChanges.back(), std::make_pair(1024, slider->value()));
    EXPECT_EQ(timer.sliderChanges[timer.sliderChanges.size() - 2], std::make_pair(1024, 3));
}

TEST(TemplateDialog, DisabledControlsTakeNoInput) {
    RecordingDialog timer(133);
    timer.show();
    timer.enableItem(1074, false);
    QTest::mouseClick(timer.item(1074), Qt::LeftButton);
    EXPECT_THAT(timer.commands, IsEmpty());
    EXPECT_EQ(timer.checkState(1074), 0);
    timer.enableItem(1074, true);
    QTest::mouseClick(timer.item(1074), Qt::LeftButton);
    EXPECT_THAT(timer.commands, ElementsAre(1074));
}

} // namespace
