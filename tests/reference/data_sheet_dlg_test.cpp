// SPDX-License-Identifier: MIT
#include "reference/data_sheet_dlg.h"

#include "platform/multi_line_edit.h"
#include "platform/static_text.h"
#include "platform/text_cp932.h"
#include "reference/data_sheet_categories.h"
#include "resources/data_sheet_dialog_ids.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace talvenik {
namespace {

using namespace res::data_sheet_dialog;

// Runs the real dialog under simulated mouse and keyboard input and checks that the radios,
// caption and body stay in step. The fixture tests work on a shown, non-modal dialog, while
// RunOnce opens a fresh modal one to prove that no state is carried over. CheckedRadios collects
// the checked ids in table order, so comparing it with a one-element vector shows both that the
// right radio is on and that the others are off. Most tests scroll the body away first and then
// use ExpectShowsFromTheTop, since a body already at the top would prove nothing.
std::vector<int> CheckedRadios(const CDataSheetDlg& dlg) {
    std::vector<int> checked;
    for (const DataSheetCategory& entry : DataSheetCategories())
        if (dlg.checkState(entry.radioId) == 1)
            checked.push_back(entry.radioId);
    return checked;
}

// The framework builds a new fixture, and with it a new dialog, for each test, so no test depends
// on a selection made by another.
class DataSheetDlgTest : public testing::Test {
protected:
    // The window has to be exposed before scroll ranges and positions mean anything. A fatal
    // failure here skips the test itself, so the tests use body without checking it again.
    void SetUp() override {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        body = dlg.itemAs<MultiLineEdit>(kBodyField);
        ASSERT_NE(body, nullptr);
    }

    // Moves both the view and the text cursor, because the dialog has to bring back both and one
    // could be reset without the other.
    void ScrollBodyToBottom() {
        body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
        body->moveCursor(QTextCursor::End);
    }

    // Reads the caption both through the dialog's itemText and from the group box, so the two ways
    // of reading it must agree.
    void ExpectShowsFromTheTop(const DataSheetCategory& entry) {
        EXPECT_EQ(dlg.itemText(kCaptionFrame), FromUtf8(entry.caption)) << entry.radioId;
        EXPECT_EQ(dlg.itemAs<QGroupBox>(kCaptionFrame)->title(), FromUtf8(entry.caption));
        EXPECT_EQ(dlg.itemText(kBodyField), FromUtf8(entry.body)) << entry.radioId;
        EXPECT_EQ(body->verticalScrollBar()->value(), 0) << entry.radioId;
        // Asks which text block lies just inside the top left corner, so the first line must
        // really be on view, whatever the scroll bar reports.
        EXPECT_EQ(body->cursorForPosition(QPoint(2, 2)).blockNumber(), 0) << entry.radioId;
        EXPECT_EQ(body->textCursor().position(), 0) << entry.radioId;
    }

    CDataSheetDlg dlg;
    // Null until SetUp; points at the dialog's own control and is not deleted here.
    MultiLineEdit* body = nullptr;
};

TEST_F(DataSheetDlgTest, OpensOnHunterWithOnlyHuSelected) {
    EXPECT_EQ(CheckedRadios(dlg), std::vector<int>{kHunterRadio});
    EXPECT_EQ(dlg.itemText(kCaptionFrame), QStringLiteral("Hunter"));
    ExpectShowsFromTheTop(DefaultDataSheetCategory());
    EXPECT_FALSE(dlg.itemText(kBodyField).isEmpty());
}

TEST_F(DataSheetDlgTest, EveryRadioShowsItsEntryFromTheFirstLine) {
    int scrolledAway = 0;
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        SCOPED_TRACE(entry.radioId);
        // Starts from the bottom, so that a top position after the click is the click's doing.
        ScrollBodyToBottom();
        // Counts the body shown before the click, which in the first round is the default entry's.
        // Short bodies stay at 0 and add nothing.
        scrolledAway += body->verticalScrollBar()->value() > 0 ? 1 : 0;
        auto* radio = dlg.itemAs<QRadioButton>(entry.radioId);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->text(), FromUtf8(entry.radioLabel));
        QTest::mouseClick(radio, Qt::LeftButton);
        EXPECT_EQ(CheckedRadios(dlg), std::vector<int>{entry.radioId});
        ExpectShowsFromTheTop(entry);
    }
    // Scrolling back to the top is only seen where there was somewhere else to be.
    EXPECT_GT(scrolledAway, 5);
}

// Clicking a radio that is already checked changes no check state and so emits no toggled signal.
// The return to the top has to come from the click itself.
TEST_F(DataSheetDlgTest, ChoosingTheShownCategoryAgainShowsItFromTheTop) {
    const DataSheetCategory& unit = *FindDataSheetCategory(kUnitRadio);
    QTest::mouseClick(dlg.item(kUnitRadio), Qt::LeftButton);
    ScrollBodyToBottom();
    // If the body fitted the field, the position would be 0 all along and the final check would
    // prove nothing.
    ASSERT_GT(body->verticalScrollBar()->value(), 0) << "the unit body is longer than the field";
    QTest::mouseClick(dlg.item(kUnitRadio), Qt::LeftButton);
    EXPECT_EQ(CheckedRadios(dlg), std::vector<int>{kUnitRadio});
    ExpectShowsFromTheTop(unit);
}

TEST_F(DataSheetDlgTest, ArrowKeysChooseTheNeighbourAndShowIt) {
    dlg.item(kDifferencesRadio)->setFocus();
    // The click checks the radio, so the arrow key starts from a known selection and must move
    // away from it.
    QTest::mouseClick(dlg.item(kDifferencesRadio), Qt::LeftButton);
    QTest::keyClick(dlg.item(kDifferencesRadio), Qt::Key_Left);
    const std::vector<int> checked = CheckedRadios(dlg);
    // Accepts whichever neighbour the key chose; the full order is pinned by the arrow test
    // further down.
    ASSERT_EQ(checked.size(), 1u);
    ASSERT_NE(checked.front(), kDifferencesRadio);
    ExpectShowsFromTheTop(*FindDataSheetCategory(checked.front()));
}

TEST_F(DataSheetDlgTest, BodyWrapsAtTheRightEdgeAndScrollsOnlyVertically) {
    EXPECT_TRUE(body->isReadOnly());
    EXPECT_EQ(body->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(body->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(body->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Tab reaches it, so that it scrolls by keys too.
    EXPECT_EQ(body->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // Hiding the horizontal bar does not stop text from running past the edge. The hidden bar
    // still has a range, so a maximum of 0 shows that the body fits the width, and each body is
    // tried because their line lengths differ.
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        QTest::mouseClick(dlg.item(entry.radioId), Qt::LeftButton);
        EXPECT_EQ(body->horizontalScrollBar()->maximum(), 0) << entry.radioId;
    }
}

TEST_F(DataSheetDlgTest, ShowsTheLegendAndOnlyTheCloseButton) {
    const QString legend =
        QStringLiteral("略英語表記…P/パワー　D/デイフェンス　M/マインド　E/イベイト　L/ラック　"
                       "H/ヒット\r\nトラップ表記…LVxx↑/+1　LVがxx上がるとトラップ最大数+1");
    bool found = false;
    // Looks the legend up by its exact text, including the CR LF between its two lines, and counts
    // it only if it is visible.
    for (const StaticText* text : dlg.findChildren<StaticText*>())
        found = found || (text->text() == legend && text->isVisible());
    EXPECT_TRUE(found);

    auto* ok = dlg.itemAs<QPushButton>(kOkButton);
    ASSERT_NE(ok, nullptr);
    // Hiding a widget does not disable it, so the two states are checked separately.
    EXPECT_FALSE(ok->isVisible());
    EXPECT_FALSE(ok->isEnabled());
    auto* close = dlg.itemAs<QPushButton>(kCloseButton);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
    EXPECT_NE(dlg.itemText(kCaptionFrame), QStringLiteral("Static"));
}

// What the main window does: a new window for each opening, run modally.
int RunOnce(const std::function<void(CDataSheetDlg&)>& whileOpen, int* checkedAtOpen = nullptr,
            QString* captionAtOpen = nullptr) {
    // Lives on the stack for one opening; the caller's function must close it, or exec() does not
    // return.
    CDataSheetDlg dlg;
    // A zero timer fires once exec() runs its event loop, so the function acts on an open dialog.
    // The references it captures stay valid because exec() blocks until the dialog closes.
    QTimer::singleShot(0, &dlg, [&] {
        if (checkedAtOpen) {
            // Read before whileOpen can change the selection. None or several checked radios both
            // become -1, which matches no radio id.
            const std::vector<int> checked = CheckedRadios(dlg);
            *checkedAtOpen = checked.size() == 1 ? checked.front() : -1;
        }
        if (captionAtOpen)
            *captionAtOpen = dlg.itemText(kCaptionFrame);
        whileOpen(dlg);
    });
    return dlg.exec();
}

// The first run closes with another category selected, so a selection kept between openings would
// show up in the second run. The runs leave by the close button and by Escape, and both must
// report Rejected.
TEST(DataSheetDlgOpenings, NothingSurvivesAClosing) {
    int checked = 0;
    QString caption;
    EXPECT_EQ(RunOnce(
                  [](CDataSheetDlg& dlg) {
                      QTest::mouseClick(dlg.item(kDifferencesRadio), Qt::LeftButton);
                      QTest::mouseClick(dlg.item(kCloseButton), Qt::LeftButton);
                  },
                  &checked, &caption),
              QDialog::Rejected);
    EXPECT_EQ(checked, kHunterRadio);
    EXPECT_EQ(caption, QStringLiteral("Hunter"));

    QString bodyAtOpen;
    EXPECT_EQ(RunOnce(
                  [&](CDataSheetDlg& dlg) {
                      bodyAtOpen = dlg.itemText(kBodyField);
                      QTest::keyClick(&dlg, Qt::Key_Escape);
                  },
                  &checked, &caption),
              QDialog::Rejected);
    EXPECT_EQ(checked, kHunterRadio);
    EXPECT_EQ(caption, QStringLiteral("Hunter"));
    EXPECT_EQ(bodyAtOpen, FromUtf8(DefaultDataSheetCategory().body));
}

// ---------------------------------------------------------------------------
// Without a mouse

TEST_F(DataSheetDlgTest, ArrowsSelectEveryCategoryInTheGroupsOrderAndTheBodyFollows) {
    // The radios in template order, which is the group's.
    const std::vector<int> order = {1042, 1043, 1044, 1052, 1053, 1054, 1055, 1056,
                                    1058, 1059, 1060, 1061, 1062, 1063, 1064, 1069,
                                    1068, 1071, 1070, 1066, 1072, 1073, 1078};
    // The ids in this list do not ascend: 1069 stands before 1068, and 1071 before 1070 and 1066.
    // The table's order therefore cannot serve as the expected order here.
    ASSERT_EQ(order.size(), DataSheetCategories().size());
    dlg.item(1042)->setFocus();
    // Takes 23 steps from the first radio, the last of which gives 23 % 23 = 0 and so expects the
    // wrap to 1042. Odd steps press Down and even ones Right, so both forward keys are covered.
    for (std::size_t i = 1; i <= order.size(); ++i) {
        const int expected = order[i % order.size()]; // round to HU at the end
        SCOPED_TRACE(expected);
        ScrollBodyToBottom();
        // Sent to whatever has the focus, because the arrow moves the focus along with the
        // selection.
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Down : Qt::Key_Right);
        EXPECT_EQ(QApplication::focusWidget(), dlg.item(expected));
        EXPECT_EQ(CheckedRadios(dlg), std::vector<int>{expected});
        ExpectShowsFromTheTop(*FindDataSheetCategory(expected));
    }
    // And back, round to the last.
    for (std::size_t i = order.size(); i-- > 0;) {
        // The forward loop ended on 1042, so the first step back, with i = 22, must wrap to 1078;
        // the last, with i = 0, returns to 1042.
        const int expected = order[i];
        SCOPED_TRACE(expected);
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Up : Qt::Key_Left);
        EXPECT_EQ(CheckedRadios(dlg), std::vector<int>{expected});
        ExpectShowsFromTheTop(*FindDataSheetCategory(expected));
    }
}

TEST_F(DataSheetDlgTest, TabReachesTheBodyWhichScrollsByKeysAndTheCloseButton) {
    // QApplication reports a focus widget only for an active window, and the steps below rely on
    // it.
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QTest::mouseClick(dlg.item(1072), Qt::LeftButton); // the unit body, longer than the field
    dlg.item(1078)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Fatal, because the next Tab is meant to leave the body and would otherwise start from the
    // wrong control.
    ASSERT_EQ(QApplication::focusWidget(), body);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg.item(kCloseButton));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg.item(1078)) << "round to the radios";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), dlg.item(kCloseButton));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), body);

    // The keys scroll it; typing changes nothing.
    const QString shown = dlg.itemText(kBodyField);
    // Confirms the starting point, so that the PageDown result is due to that key alone.
    ASSERT_EQ(body->verticalScrollBar()->value(), 0);
    QTest::keyClick(body, Qt::Key_PageDown);
    const int afterPage = body->verticalScrollBar()->value();
    EXPECT_GT(afterPage, 0);
    // Far more steps than the unit body has lines, so the view must move beyond the first page
    // even if the cursor first has to cross it.
    for (int i = 0; i < 200; ++i)
        QTest::keyClick(body, Qt::Key_Down);
    EXPECT_GT(body->verticalScrollBar()->value(), afterPage);
    QTest::keyClick(body, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(body->verticalScrollBar()->value(), 0);
    // Typing and both deleting keys are tried, since a read-only field must ignore them all.
    QTest::keyClicks(body, QStringLiteral("xy"));
    QTest::keyClick(body, Qt::Key_Backspace);
    QTest::keyClick(body, Qt::Key_Delete);
    EXPECT_EQ(dlg.itemText(kBodyField), shown);
    EXPECT_TRUE(body->isReadOnly());
    // None of the keys sent to the body may have closed the dialog.
    EXPECT_TRUE(dlg.isVisible());

    // The close button, reached by Tab, closes with Space.
    QTest::keyClick(body, Qt::Key_Tab);
    // Space presses the focused button, so this succeeds only if the Tab before it landed on the
    // close button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

} // namespace
} // namespace talvenik
