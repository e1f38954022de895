// SPDX-License-Identifier: MIT
#include "platform/byte_limited_line_edit.h"
#include "platform/multi_line_edit.h"
#include "platform/static_text.h"
#include "platform/template_dialog.h"
#include "resources/dialog_template.h"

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

namespace res = talvenik::res;
using talvenik::TemplateDialog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using K = res::ControlKind;
// The ids these commands travel under. The fixtures use them as control ids too, so a click on
// such a button and the matching key arrive at the hook as the same number.
constexpr int kOk = res::kOkCommand;
constexpr int kCancel = res::kCancelCommand;

// Small templates of the test's own, each with the kinds of control one
// group of tests needs. Their numbers are nobody's resources.

// A name field with its label, buttons, a list in a frame that wants Enter,
// and the hidden OK and Cancel a window keeps for Enter and Escape.
constexpr int kNameEdit = 10;
constexpr int kNameLabel = 11;
constexpr int kList = 12;
constexpr int kSize = 13;
constexpr int kSheetButton = 20;
constexpr int kExitButton = 21;
constexpr int kToggleButton = 22;
// Each row reads id, kind, text, x, y, width, height, style. Both order and position are under
// test: the tab order follows the rows, while labels are found by place. The list spans 8..188 by
// 100..130, inside the frame's 5..195 by 90..135, although the frame is listed after it.
constexpr res::ControlTemplate kFormControls[] = {
    {kNameEdit, K::Edit, "", 43, 24, 69, 12, res::kBorder | res::kTabStop},
    {kSheetButton, K::PushButton, "データシート", 120, 40, 49, 12, res::kTabStop},
    {kExitButton, K::PushButton, "終了", 120, 52, 49, 12, res::kTabStop},
    {kList, K::Edit, "", 8, 100, 180, 30,
     res::kMultiLine | res::kReadOnly | res::kVScroll | res::kWantReturn | res::kTabStop},
    {kNameLabel, K::Static, "Name", 6, 25, 18, 8, res::kLeft | res::kNotify},
    {kSize, K::Static, "0", 40, 39, 9, 8, res::kCenter | res::kCenterV},
    {-1, K::GroupBox, "ID固有レア", 5, 90, 190, 45, res::kNone},
    {kOk, K::PushButton, "OK", 100, 136, 40, 12, res::kDefault | res::kHidden | res::kTabStop},
    {kCancel, K::PushButton, "ｷｬﾝｾﾙ", 150, 136, 40, 12, res::kHidden | res::kTabStop},
    {kToggleButton, K::PushButton, "変換", 25, 23, 16, 13, res::kTabStop},
};
constexpr res::DialogTemplate kForm{
    9001, "Fixture form", 200, 150, "ＭＳ Ｐゴシック", 9, false, kFormControls,
};

// A slider with its label, check boxes and buttons; the default OK is hidden
// and disabled, so that Enter sends nothing.
constexpr int kSlider = 30;
constexpr int kSliderLabel = 31;
constexpr int kStartButton = 32;
constexpr int kRepeatBox = 33;
constexpr int kSoundButton = 34;
constexpr int kSkipBox = 35;
// The label ends at 11 + 18 = 29, three units left of the slider at 32 and on the same row, so the
// slider can take its name from it.
constexpr res::ControlTemplate kTimerControls[] = {
    {kOk, K::PushButton, "OK", 54, 80, 50, 14,
     res::kDefault | res::kHidden | res::kDisabled | res::kTabStop},
    {kCancel, K::PushButton, "閉じる", 106, 80, 50, 14, res::kTabStop},
    {kSlider, K::Slider, "", 32, 25, 93, 9, res::kNoTicks | res::kBothSides | res::kTabStop},
    {kSliderLabel, K::Static, "30sec", 11, 25, 18, 8, res::kLeft},
    {kStartButton, K::PushButton, "開始/停止", 7, 60, 67, 14, res::kTabStop},
    {kRepeatBox, K::CheckBox, "リピート", 11, 40, 38, 10, res::kTabStop},
    {kSoundButton, K::PushButton, "通知音選択", 117, 7, 39, 14, res::kTabStop},
    {kSkipBox, K::CheckBox, "スキップ", 60, 40, 60, 10, res::kTabStop},
};
constexpr res::DialogTemplate kTimer{
    9002, "Fixture timer", 163, 101, "ＭＳ Ｐゴシック", 9, false, kTimerControls,
};

// Radios in one group, a frame with a field inside, and two default buttons,
// of which only the later one is enabled.
constexpr int kFirstRadio = 40;
constexpr int kSecondRadio = 41;
constexpr int kThirdRadio = 42;
constexpr int kTabRadio = 43;
constexpr int kFrame = 44;
constexpr int kBody = 45;
// No radio carries kGroup, so all four share one group; the first kGroup comes on the static after
// them. OK must stay listed before Cancel, because the test of two default buttons depends on
// which comes later. The body field lacks kWantReturn, which the Enter test relies on.
constexpr res::ControlTemplate kSheetControls[] = {
    {kFirstRadio, K::RadioButton, "HU", 7, 7, 32, 10, res::kNone},
    {kSecondRadio, K::RadioButton, "RA", 54, 7, 31, 10, res::kNone},
    {kThirdRadio, K::RadioButton, "FO", 98, 7, 31, 10, res::kNone},
    {kTabRadio, K::RadioButton, "相違点", 140, 7, 32, 11, res::kTabStop},
    {kFrame, K::GroupBox, "Static", 7, 25, 180, 60, res::kNone},
    {kBody, K::Edit, "", 11, 35, 172, 45,
     res::kMultiLine | res::kReadOnly | res::kAutoVScroll | res::kVScroll},
    {-1, K::Static, "略英語表記", 7, 90, 100, 10, res::kLeftNoWrap | res::kSunken | res::kGroup},
    {kOk, K::PushButton, "OK", 130, 88, 50, 14,
     res::kDefault | res::kTabStop | res::kHidden | res::kDisabled},
    {kCancel, K::PushButton, "閉じる", 130, 104, 50, 14, res::kDefault},
};
constexpr res::DialogTemplate kSheet{
    9003, "Fixture sheet", 200, 125, "ＭＳ Ｐゴシック", 9, false, kSheetControls,
};

// A visible default OK beside a read-only field with a border that scrolls
// both ways.
constexpr int kNotes = 50;
// There is no Cancel control here on purpose of the Escape test: the command has to come without a
// button behind it. Having both scroll styles is what turns line wrapping off in the field.
constexpr res::ControlTemplate kNotesControls[] = {
    {kOk, K::PushButton, "OK", 192, 7, 50, 14, res::kDefault | res::kTabStop},
    {kNotes, K::Edit, "", 7, 57, 235, 83,
     res::kMultiLine | res::kReadOnly | res::kBorder | res::kVScroll | res::kHScroll |
         res::kTabStop},
};
constexpr res::DialogTemplate kNotesBox{
    9004, "Fixture notes", 249, 147, "ＭＳ Ｐゴシック", 9, false, kNotesControls,
};

// Records what reaches the hooks; the default handling still runs.
class RecordingDialog : public TemplateDialog {
public:
    explicit RecordingDialog(const res::DialogTemplate& t) : TemplateDialog(t) {}

    // Command ids in order of arrival, so a test can check both the sequence and that nothing
    // extra was sent.
    std::vector<int> commands;
    std::vector<int> editChanges;
    // Pairs of control id and the position reported with it.
    std::vector<std::pair<int, int>> sliderChanges;
    std::vector<QString> textsSeen; // the edit's text as each change notice saw it
    // Counts presses that arrive at the dialog itself. Qt passes a mouse press on to the parent
    // when a child ignores it, so a count of zero shows that the child kept it.
    int surfacePresses = 0;

    using TemplateDialog::keyPressEvent;

protected:
    // Records before calling the base, whose handling of OK and Cancel ends the dialog.
    void handleCommand(int id) override {
        commands.push_back(id);
        TemplateDialog::handleCommand(id);
    }
    // Reads the text back from inside the notice, which shows that the control already holds the
    // new text when the hook runs. The two vectors grow together, so an index into one fits the
    // other.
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

// Sends press and release to the target itself, whichever widget has the focus. The cast selects
// the Qt::Key overload; a plain int would convert to the char overload and lose the high bits of
// keys such as Return and Escape.
void PressKey(QWidget* target, int key) {
    QTest::keyClick(target, static_cast<Qt::Key>(key));
}

// A template of its own is built as it stands, under its own number, without
// a look among the program's resources.
TEST(TemplateDialog, FindsControlsByIdAndOnlyThose) {
    TemplateDialog dialog(kForm);
    EXPECT_EQ(dialog.templateId(), kForm.id);
    EXPECT_NE(dialog.itemAs<talvenik::ByteLimitedLineEdit>(kNameEdit), nullptr);
    EXPECT_NE(dialog.itemAs<talvenik::MultiLineEdit>(kList), nullptr);
    EXPECT_NE(dialog.itemAs<talvenik::StaticText>(kNameLabel), nullptr);
    EXPECT_NE(dialog.itemAs<QPushButton>(kExitButton), nullptr);
    EXPECT_EQ(dialog.itemAs<QPushButton>(kNameEdit), nullptr); // wrong kind
    // Rows without an id of their own carry -1, which must not work as a lookup key.
    EXPECT_EQ(dialog.item(-1), nullptr);                       // the frame without an id
    EXPECT_EQ(dialog.item(4242), nullptr);

    QWidget* name = dialog.item(kNameEdit);
    // The object name is "item" followed by the id, here "item10", so that findChild can reach a
    // control without the dialog's own lookup.
    EXPECT_EQ(name->objectName(), QStringLiteral("item%1").arg(kNameEdit));
    EXPECT_EQ(name->property("controlId").toInt(), kNameEdit);
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("item%1").arg(kToggleButton)),
              dialog.item(kToggleButton));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Fixture form"));
}

TEST(TemplateDialog, UnknownTemplateGivesAnEmptyDialog) {
    // A bare number makes the dialog look for a template; with none under 4711 it must still
    // construct, and its accessors must accept ids that match nothing.
    TemplateDialog dialog(4711);
    EXPECT_EQ(dialog.item(1), nullptr);
    dialog.setItemText(1, QStringLiteral("x")); // nothing to set, nothing breaks
    EXPECT_EQ(dialog.itemText(1), QString());
    EXPECT_EQ(dialog.checkState(1), 0);
}

TEST(TemplateDialog, TemplateTextsFlagsAndKinds) {
    TemplateDialog dialog(kForm);
    EXPECT_EQ(dialog.itemText(kSheetButton), QStringLiteral("データシート"));
    EXPECT_EQ(dialog.itemText(kSize), QStringLiteral("0"));
    EXPECT_EQ(dialog.itemText(kNameEdit), QString());
    // isHidden and not isVisible: the dialog is never shown here, so isVisible would be false for
    // every control.
    EXPECT_TRUE(dialog.item(kOk)->isHidden());
    // Hidden and enabled are separate states. Enter works through this hidden button only because
    // it is enabled.
    EXPECT_TRUE(dialog.item(kOk)->isEnabled());
    EXPECT_TRUE(dialog.item(kCancel)->isHidden());
    EXPECT_FALSE(dialog.item(kSheetButton)->isHidden());
    EXPECT_EQ(dialog.defaultButtonId(), kOk);
    EXPECT_TRUE(dialog.itemAs<QPushButton>(kOk)->isDefault());

    TemplateDialog timer(kTimer);
    EXPECT_FALSE(timer.item(kOk)->isEnabled());
    EXPECT_TRUE(timer.item(kOk)->isHidden());
    // The template sets both kNoTicks and kBothSides; no ticks wins.
    EXPECT_EQ(timer.itemAs<QSlider>(kSlider)->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(timer.itemAs<QSlider>(kSlider)->orientation(), Qt::Horizontal);
    EXPECT_NE(timer.itemAs<QCheckBox>(kRepeatBox), nullptr);

    // Two default buttons: the later one is the default.
    TemplateDialog sheet(kSheet);
    // OK and Cancel both ask to be the default. Only one may hold it, so OK must have lost the
    // flag as well.
    EXPECT_EQ(sheet.defaultButtonId(), kCancel);
    EXPECT_FALSE(sheet.itemAs<QPushButton>(kOk)->isDefault());
}

TEST(TemplateDialog, AccessibleNamesComeFromCaptionsOrTheLabelBeside) {
    TemplateDialog dialog(kForm);
    // The label ends at 6 + 18 = 24, to the left of the field at 43, and its rows 25..33 meet the
    // field's 24..36.
    EXPECT_EQ(dialog.item(kNameEdit)->accessibleName(), QStringLiteral("Name"));
    EXPECT_EQ(dialog.item(kList)->accessibleName(), QStringLiteral("ID固有レア")); // its frame
    EXPECT_EQ(dialog.item(kSheetButton)->accessibleName(), QStringLiteral("データシート"));
    EXPECT_EQ(dialog.item(kSize)->accessibleName(), QStringLiteral("0"));
    // The accessible name must follow a text set at run time, or a screen reader would go on
    // saying "0".
    dialog.setItemText(kSize, QStringLiteral("12"));
    EXPECT_EQ(dialog.item(kSize)->accessibleName(), QStringLiteral("12"));

    TemplateDialog timer(kTimer);
    EXPECT_EQ(timer.item(kSlider)->accessibleName(), QStringLiteral("30sec"));

    TemplateDialog sheet(kSheet);
    EXPECT_EQ(sheet.item(kBody)->accessibleName(), QStringLiteral("Static"));
    // Renaming the frame has to rename the field inside it too, so a name taken from another
    // control cannot be fixed once at construction.
    sheet.setItemText(kFrame, QStringLiteral("Hunter"));
    EXPECT_EQ(sheet.item(kBody)->accessibleName(), QStringLiteral("Hunter"));
}

// A read-only multi-line edit sits on the window's colour, as a static does,
// without a palette of its own: its scroll bars keep the window's palette.
TEST(TemplateDialog, ReadOnlyMultiLineEditsSitOnTheWindowColour) {
    TemplateDialog box(kNotesBox);
    auto* notes = box.itemAs<talvenik::MultiLineEdit>(kNotes);
    // The later lines dereference the pointer, so a missing control has to stop the test here.
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->isReadOnly());
    // An empty field leaves no glyph that could lie under the sampled pixels.
    notes->replaceText(QString());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage page = notes->viewport()->grab().toImage();
    const QColor window = box.palette().color(QPalette::Window);
    // If the two colours were equal, the pixel checks below would pass for either background and
    // prove nothing.
    ASSERT_NE(window, box.palette().color(QPalette::Base));
    // One sample in the middle and one next to the bottom right corner: for a page 200 pixels wide
    // the second is at x = 198, one short of the last column.
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() / 2), window);
    EXPECT_EQ(page.pixelColor(page.width() - 2, page.height() - 2), window);
    // The dialog's own palette, not one of the edit's.
    EXPECT_FALSE(notes->testAttribute(Qt::WA_SetPalette));
    // Equality alone would also hold for an identical palette set on the edit itself, which is why
    // the attribute is checked as well.
    EXPECT_EQ(notes->palette(), box.palette());
}

TEST(TemplateDialog, MultiLineEditsFollowTheirStyle) {
    TemplateDialog form(kForm);
    auto* list = form.itemAs<talvenik::MultiLineEdit>(kList);
    EXPECT_TRUE(list->isReadOnly());
    // The list has kVScroll but not kHScroll, so text wraps at the widget's width and no
    // horizontal bar appears. The notes field below has both and does not wrap.
    EXPECT_EQ(list->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The frame follows kBorder: the list lacks it, the notes field has it.
    EXPECT_EQ(list->frameShape(), QFrame::NoFrame);

    TemplateDialog box(kNotesBox);
    auto* notes = box.itemAs<talvenik::MultiLineEdit>(kNotes);
    EXPECT_EQ(notes->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(notes->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_NE(notes->frameShape(), QFrame::NoFrame);

    // Every kind of line end ends a line; the text reads back with CR LF.
    box.setItemText(kNotes, QStringLiteral("a\r\nb\nc\rd"));
    // CR LF counts as a single end, then LF and CR one each: three ends make four lines.
    EXPECT_EQ(notes->blockCount(), 4);
    EXPECT_EQ(box.itemText(kNotes), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

// Hidden buttons included; statics and frames take no focus.
TEST(TemplateDialog, TabOrderIsTemplateOrder) {
    TemplateDialog dialog(kForm);
    std::vector<int> order;
    // Qt's focus chain is a ring, so the walk starts at the first field and stops on coming back
    // to it. The test sits at the end of the loop because start and stop are the same widget.
    QWidget* w = dialog.item(kNameEdit);
    do {
        const QVariant id = w->property("controlId");
        // The chain also holds helper widgets inside the controls; they have no controlId and are
        // skipped. Statics have one but take no focus by Tab.
        if (id.isValid() && (w->focusPolicy() & Qt::TabFocus))
            order.push_back(id.toInt());
        w = w->nextInFocusChain();
    } while (w != dialog.item(kNameEdit));
    // The toggle button stands near the top of the form but comes last, as it does in the
    // template: position plays no part.
    EXPECT_THAT(order, ElementsAre(kNameEdit, kSheetButton, kExitButton, kList, kOk, kCancel,
                                   kToggleButton));
}

// QLineEdit's own textChanged signal stays silent when the text is the same, so the second "Alice"
// shows that the notice belongs to the call and not to a difference in text. The two-line text
// must likewise give one notice, not one for each line.
TEST(TemplateDialog, SettingAnEditsTextNotifiesOncePerCallEvenWhenUnchanged) {
    RecordingDialog dialog(kForm);
    dialog.setItemText(kNameEdit, QStringLiteral("Alice"));
    dialog.setItemText(kNameEdit, QStringLiteral("Alice"));
    dialog.setItemText(kNameEdit, QString());
    dialog.setItemText(kList, QStringLiteral("line 1\r\nline 2"));
    dialog.setItemText(kList, QStringLiteral("line 1\r\nline 2"));
    EXPECT_THAT(dialog.editChanges, ElementsAre(kNameEdit, kNameEdit, kNameEdit, kList, kList));
    EXPECT_EQ(dialog.textsSeen[0], QStringLiteral("Alice"));
    EXPECT_EQ(dialog.textsSeen[2], QString());
    EXPECT_EQ(dialog.itemText(kList), QStringLiteral("line 1\r\nline 2"));
    // Setting a static's text is no edit change.
    dialog.setItemText(kSize, QStringLiteral("5"));
    // Still the five notices from above.
    EXPECT_EQ(dialog.editChanges.size(), 5u);
}

TEST(TemplateDialog, TypingNotifiesLikeSettingTheText) {
    RecordingDialog dialog(kForm);
    // Two keystrokes give two notices, the last one seeing both letters.
    QTest::keyClicks(dialog.item(kNameEdit), QStringLiteral("ab"));
    EXPECT_THAT(dialog.editChanges, ElementsAre(kNameEdit, kNameEdit));
    EXPECT_EQ(dialog.textsSeen.back(), QStringLiteral("ab"));
}

TEST(TemplateDialog, ClicksBecomeCommands) {
    RecordingDialog dialog(kForm);
    QTest::mouseClick(dialog.item(kSheetButton), Qt::LeftButton);
    // This static reports clicks because its row carries kNotify.
    QTest::mouseClick(dialog.item(kNameLabel), Qt::LeftButton); // the notifying static
    EXPECT_THAT(dialog.commands, ElementsAre(kSheetButton, kNameLabel));

    // A right click stays with the button; it does not reach the dialog's surface.
    QTest::mouseClick(dialog.item(kSheetButton), Qt::RightButton);
    EXPECT_EQ(dialog.surfacePresses, 0);
    EXPECT_EQ(dialog.commands.size(), 2u);

    RecordingDialog timer(kTimer);
    // One click both toggles the box and sends its command.
    QTest::mouseClick(timer.item(kRepeatBox), Qt::LeftButton);
    EXPECT_THAT(timer.commands, ElementsAre(kRepeatBox));
    EXPECT_EQ(timer.checkState(kRepeatBox), 1);
    // A disabled button sends nothing.
    QTest::mouseClick(timer.item(kOk), Qt::LeftButton);
    EXPECT_THAT(timer.commands, ElementsAre(kRepeatBox));
}

TEST(TemplateDialog, CommandsOkAndCancelEndTheDialog) {
    RecordingDialog ok(kNotesBox);
    ok.show();
    QTest::mouseClick(ok.item(kOk), Qt::LeftButton);
    // The recording hook passes the command on to the base, and that is what closes the dialog.
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    EXPECT_FALSE(ok.isVisible());

    RecordingDialog closed(kTimer);
    closed.show();
    QTest::mouseClick(closed.item(kCancel), Qt::LeftButton);
    EXPECT_EQ(closed.result(), QDialog::Rejected);
    // QDialog's result starts out as Rejected, so it is the hidden window that shows the command
    // took effect.
    EXPECT_FALSE(closed.isVisible());
}

TEST(TemplateDialog, EscapeAndTheCloseBoxSendCancel) {
    RecordingDialog dialog(kNotesBox);
    dialog.show();
    // The key goes to the read-only field and has to travel up to the dialog, which sends Cancel
    // although this template has no such control.
    PressKey(dialog.item(kNotes), Qt::Key_Escape);
    EXPECT_THAT(dialog.commands, ElementsAre(kCancel));
    EXPECT_FALSE(dialog.isVisible());

    RecordingDialog other(kTimer);
    other.show();
    EXPECT_TRUE(other.close());
    // Exactly one Cancel: ending the dialog from within the close must not send a second.
    EXPECT_THAT(other.commands, ElementsAre(kCancel));
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

TEST(TemplateDialog, EnterGoesToTheDefaultButtonWhenItIsEnabledHiddenOrNot) {
    struct Case {
        const res::DialogTemplate* dialog;
        // -1 stands for the dialog itself, otherwise the id of a control.
        int focus; // control the key goes to
        std::vector<int> commands;
    } cases[] = {
        {&kForm, -1, {kOk}},             // hidden, enabled default OK
        {&kTimer, kSlider, {}},          // default OK disabled: nothing
        {&kSheet, kTabRadio, {kCancel}}, // two defaults, the later one counts
        {&kNotesBox, kNotes, {kOk}},     // visible default OK
    };
    for (const Case& c : cases) {
        // A fresh dialog for each row, since OK and Cancel close it and the record has to start
        // empty.
        RecordingDialog dialog(*c.dialog);
        dialog.show();
        QWidget* target = c.focus == -1 ? static_cast<QWidget*>(&dialog) : dialog.item(c.focus);
        PressKey(target, Qt::Key_Return);
        // The caption tells which row failed.
        EXPECT_EQ(dialog.commands, c.commands) << c.dialog->caption;
    }
}

TEST(TemplateDialog, EnterOnAFocusedPushButtonIsThatButtonsCommand) {
    RecordingDialog dialog(kTimer);
    dialog.show();
    // Keyboard focus belongs to the active window, so the dialog is activated before the button
    // takes the focus; the assertion then confirms the setup.
    QApplication::setActiveWindow(&dialog);
    dialog.item(kSoundButton)->setFocus();
    ASSERT_EQ(dialog.focusWidget(), dialog.item(kSoundButton));
    PressKey(dialog.item(kSoundButton), Qt::Key_Return);
    // The template's default OK is disabled and would send nothing, so this command can only come
    // from the focused button.
    EXPECT_THAT(dialog.commands, ElementsAre(kSoundButton));
}

TEST(TemplateDialog, AMultiLineEditThatWantsEnterKeepsIt) {
    RecordingDialog dialog(kForm);
    dialog.show();
    PressKey(dialog.item(kList), Qt::Key_Return);
    // The form's default OK is enabled and would answer Enter, so an empty record means the list
    // kept the key.
    EXPECT_THAT(dialog.commands, IsEmpty());
    // Without that style the key reaches the default button.
    RecordingDialog sheet(kSheet);
    sheet.show();
    PressKey(sheet.item(kBody), Qt::Key_Return);
    EXPECT_THAT(sheet.commands, ElementsAre(kCancel));
}

TEST(TemplateDialog, RadioButtonsAreExclusiveWithinTheirGroup) {
    RecordingDialog sheet(kSheet);
    // The arguments are the first and last id of a range and the one to check.
    sheet.checkRadioButton(kFirstRadio, kThirdRadio, kFirstRadio);
    EXPECT_EQ(sheet.checkState(kFirstRadio), 1);
    EXPECT_EQ(sheet.checkState(kSecondRadio), 0);
    QTest::mouseClick(sheet.item(kTabRadio), Qt::LeftButton);
    // Only the click is recorded; checking a radio from code sent no command.
    EXPECT_THAT(sheet.commands, ElementsAre(kTabRadio));
    EXPECT_EQ(sheet.checkState(kTabRadio), 1);
    EXPECT_EQ(sheet.checkState(kFirstRadio), 0); // one group of four
    int checked = 0;
    // Counts over the real widgets, independent of the dialog's lookup by id.
    for (QRadioButton* radio : sheet.findChildren<QRadioButton*>())
        checked += radio->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);

    sheet.checkRadioButton(kFirstRadio, kThirdRadio, kSecondRadio);
    EXPECT_EQ(sheet.checkState(kSecondRadio), 1);
    // The fourth radio lies outside the range given above, so it is cleared through the group and
    // not by the range.
    EXPECT_EQ(sheet.checkState(kTabRadio), 0);
    // Clearing the checked radio of an exclusive group works too.
    sheet.setCheckState(kSecondRadio, 0);
    EXPECT_EQ(sheet.checkState(kSecondRadio), 0);
}

TEST(TemplateDialog, CheckStateReadsBackAsSet) {
    TemplateDialog timer(kTimer);
    struct Case {
        // Any value but 0 reads back as 1. The 0 ahead of the 2 makes sure that the 1 read next
        // comes from the 2 and is not left over.
        int set, read;
    } cases[] = {{1, 1}, {0, 0}, {2, 1}, {-1, 1}, {0, 0}};
    for (const Case& c : cases) {
        timer.setCheckState(kRepeatBox, c.set);
        EXPECT_EQ(timer.checkState(kRepeatBox), c.read) << c.set;
    }
    EXPECT_EQ(timer.checkState(kStartButton), 0); // a push button has no check
}

TEST(TemplateDialog, SliderMovesReachTheHook) {
    RecordingDialog timer(kTimer);
    auto* slider = timer.itemAs<QSlider>(kSlider);
    slider->setRange(1, 20);
    slider->setValue(3);
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Looks from the end of the record, because setRange can itself move the value into 1..20 and
    // leave an earlier entry. The last entry is the page step, the one before it the 3 set from
    // code. The step is compared with the slider's own value, so its size does not matter.
    EXPECT_EQ(timer.sliderChanges.back(), std::make_pair(kSlider, slider->value()));
    EXPECT_EQ(timer.sliderChanges[timer.sliderChanges.size() - 2], std::make_pair(kSlider, 3));
}

TEST(TemplateDialog, DisabledControlsTakeNoInput) {
    RecordingDialog timer(kTimer);
    timer.show();
    // The template leaves this box enabled, so the state changed at run time is what counts.
    timer.enableItem(kSkipBox, false);
    QTest::mouseClick(timer.item(kSkipBox), Qt::LeftButton);
    EXPECT_THAT(timer.commands, IsEmpty());
    EXPECT_EQ(timer.checkState(kSkipBox), 0);
    timer.enableItem(kSkipBox, true);
    // The same click now works, which shows that the disabled state alone had stopped it.
    QTest::mouseClick(timer.item(kSkipBox), Qt::LeftButton);
    EXPECT_THAT(timer.commands, ElementsAre(kSkipBox));
}

} // namespace
