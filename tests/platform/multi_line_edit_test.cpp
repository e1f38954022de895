// SPDX-License-Identifier: MIT
#include "platform/multi_line_edit.h"
#include "resources/dialog_template.h"
#include "tests/support/paint_count.h"

#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using talvenik::MultiLineEdit;
namespace res = talvenik::res;

constexpr res::Style kList = res::kReadOnly | res::kVScroll;

QString Lines(int count, const QString& word) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1 %2").arg(word).arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

QString WithLf(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class MultiLineEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_edit.resize(160, 60);
        // Not the application's font, which every new document starts with.
        QFont font = m_edit.font();
        font.setPointSize(font.pointSize() + 5);
        m_edit.setFont(font);
        QObject::connect(&m_edit, &MultiLineEdit::contentsChanged, &m_edit,
                         [this] { ++m_changes; });
    }
    QImage Shown() { return m_edit.grab().toImage(); }

    MultiLineEdit m_edit{kList};
    int m_changes = 0;
};

// Going back to a text shown before shows it as it was shown the first time,
// whichever texts came between.
TEST_F(MultiLineEditTest, ATextShownAgainLooksAndReadsAsTheFirstTime) {
    const std::vector<QString> texts = {Lines(3, QStringLiteral("Sword")),
                                        Lines(5, QStringLiteral("Gun")), QString(),
                                        QStringLiteral("one\rtwo\nthree")};
    // An edit the user may type into builds its document anew each time.
    MultiLineEdit typed(res::kVScroll);
    typed.resize(m_edit.size());
    typed.setFont(m_edit.font());
    std::vector<QImage> first;
    for (const QString& text : texts) {
        m_edit.replaceText(text);
        first.push_back(Shown());
        typed.replaceText(text);
        EXPECT_EQ(typed.grab().toImage(), first.back());
    }
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = texts.size(); i-- > 0;) {
            m_edit.replaceText(texts[i]);
            QString crlf = texts[i];
            crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            EXPECT_EQ(m_edit.text(), crlf.replace(u'\n', QStringLiteral("\r\n"))) << i;
            EXPECT_EQ(Shown(), first[i]) << i;
        }
    }
    EXPECT_EQ(m_edit.blockCount(), 3);
    EXPECT_EQ(m_changes, static_cast<int>(texts.size()) * 3);
}

// More texts than the edit keeps: every one still shows right.
TEST_F(MultiLineEditTest, ManyTextsInTurnEachShowTheirOwnLines) {
    for (int round = 0; round < 2; ++round) {
        for (int n = 1; n <= 20; ++n) {
            m_edit.replaceText(Lines(n, QStringLiteral("Cane")));
            ASSERT_EQ(m_edit.blockCount(), n);
            ASSERT_EQ(m_edit.text(), Lines(n, QStringLiteral("Cane")));
        }
    }
}

// The laid-out documents the edit keeps, the one it shows among them.
qsizetype KeptDocuments(const MultiLineEdit& edit) {
    return edit.findChildren<QTextDocument*>(Qt::FindDirectChildrenOnly).size();
}

// The edit keeps as many texts laid out as its owner says, and no more;
// going back to one it let go shows it all the same.
TEST_F(MultiLineEditTest, KeepsAsManyTextsAsItsOwnerSays) {
    EXPECT_EQ(m_edit.keptTexts(), MultiLineEdit::kDefaultKeptTexts);
    const struct {
        std::size_t asked, kept;
    } cases[] = {{3, 3},
                 {1, 1},
                 {0, 1},
                 {MultiLineEdit::kDefaultKeptTexts + 4, MultiLineEdit::kDefaultKeptTexts + 4}};
    for (const auto& c : cases) {
        MultiLineEdit list(kList);
        list.resize(m_edit.size());
        list.setKeptTexts(c.asked);
        EXPECT_EQ(list.keptTexts(), c.kept) << c.asked;
        for (int n = 1; n <= static_cast<int>(c.kept) + 5; ++n)
            list.replaceText(Lines(n, QStringLiteral("Mag")));
        EXPECT_EQ(KeptDocuments(list), static_cast<qsizetype>(c.kept)) << c.asked;
        list.replaceText(Lines(1, QStringLiteral("Mag")));
        EXPECT_EQ(list.text(), Lines(1, QStringLiteral("Mag"))) << c.asked;
        EXPECT_EQ(list.blockCount(), 1) << c.asked;
    }
}

// Told to keep fewer, the edit lets the oldest hidden texts go at once and
// keeps showing its text.
TEST_F(MultiLineEditTest, KeepingFewerLetsTheOldestGoButNotTheShownText) {
    for (int n = 1; n <= 6; ++n)
        m_edit.prepareText(Lines(n, QStringLiteral("Barrier")));
    m_edit.replaceText(Lines(1, QStringLiteral("Barrier")));
    ASSERT_EQ(KeptDocuments(m_edit), 6);
    const QImage shown = Shown();
    m_edit.setKeptTexts(2);
    EXPECT_EQ(KeptDocuments(m_edit), 2);
    EXPECT_EQ(m_edit.text(), Lines(1, QStringLiteral("Barrier")));
    EXPECT_EQ(Shown(), shown);
    m_edit.setKeptTexts(1);
    EXPECT_EQ(KeptDocuments(m_edit), 1);
    EXPECT_EQ(Shown(), shown);
    m_edit.replaceText(Lines(6, QStringLiteral("Barrier")));
    EXPECT_EQ(m_edit.blockCount(), 6);
    EXPECT_EQ(KeptDocuments(m_edit), 1);
}

// A prepared text is neither shown nor announced; set later, it looks as a
// text never prepared does.
TEST_F(MultiLineEditTest, APreparedTextShowsAsAnyOtherWhenSet) {
    const QString shown = Lines(2, QStringLiteral("Saber"));
    const QString prepared = Lines(4, QStringLiteral("Partisan"));
    m_edit.replaceText(shown);
    const int changes = m_changes;
    const QImage before = Shown();
    m_edit.prepareText(prepared);
    EXPECT_EQ(m_changes, changes);
    EXPECT_EQ(m_edit.text(), shown);
    EXPECT_EQ(Shown(), before);

    MultiLineEdit fresh(kList);
    fresh.resize(m_edit.size());
    fresh.setFont(m_edit.font());
    fresh.replaceText(prepared);
    m_edit.replaceText(prepared);
    EXPECT_EQ(m_edit.text(), prepared);
    EXPECT_EQ(Shown(), fresh.grab().toImage());

    // An edit the user may type into keeps no texts aside.
    MultiLineEdit typed(res::kVScroll);
    typed.replaceText(shown);
    typed.prepareText(prepared);
    EXPECT_EQ(typed.text(), shown);
}

// An edit made narrower wraps what it shows at its new width, as one made at
// that width does; made wider again, it unwraps.
TEST_F(MultiLineEditTest, ANarrowerEditWrapsItsTextAnew) {
    const QString text = QStringLiteral("Sword Sword Sword Sword Sword Sword Sword Sword");
    const auto freshAt = [this, &text](QSize size) {
        MultiLineEdit fresh(kList);
        fresh.resize(size);
        fresh.setFont(m_edit.font());
        fresh.replaceText(text);
        return fresh.grab().toImage();
    };
    m_edit.resize(400, 60);
    m_edit.replaceText(text);
    ASSERT_EQ(Shown(), freshAt({400, 60}));
    m_edit.resize(150, 60);
    EXPECT_EQ(Shown(), freshAt({150, 60}));
    m_edit.resize(400, 60);
    EXPECT_EQ(Shown(), freshAt({400, 60}));
}

// On the screen, every text set is painted, also one shown before.
TEST_F(MultiLineEditTest, EveryTextSetIsRepaintedOnTheScreen) {
    m_edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_edit));
    PaintCount counter(m_edit.viewport());
    const QString texts[] = {Lines(2, QStringLiteral("Rod")), Lines(4, QStringLiteral("Wand")),
                             Lines(2, QStringLiteral("Rod")), QString(),
                             Lines(4, QStringLiteral("Wand"))};
    for (const QString& text : texts) {
        QCoreApplication::processEvents();
        counter.paints = 0;
        m_edit.replaceText(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 1000))
            << "not repainted for " << text.toStdString();
    }
}

// A window holding a list beside a field that has the keyboard, as the main
// window's rare item list sits beside the name field.
struct ListBesideAField {
    ListBesideAField() {
        list.setGeometry(0, 30, 160, 60);
        window.resize(160, 90);
    }
    bool show() {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        field.setFocus();
        return true;
    }
    // Each text set and painted once, its picture taken.
    void showEach(const std::vector<QString>& texts) {
        for (const QString& text : texts) {
            list.replaceText(text);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
    }
    QWidget window;
    QLineEdit field{&window};
    MultiLineEdit list{kList, &window};
};

// A text shown before is painted from its picture, which looks as the text
// drawn anew; the caret and a selection are drawn as they are.
TEST(MultiLineEditPicture, ATextShownAgainIsCopiedAsItWasPainted) {
    ListBesideAField window;
    ASSERT_TRUE(window.show());
    MultiLineEdit& edit = window.list;
    QLineEdit& other = window.field;
    const auto shown = [&edit] { return edit.grab().toImage(); };
    const QString sword = Lines(3, QStringLiteral("Sword"));
    edit.replaceText(sword);
    EXPECT_FALSE(edit.paintsFromPicture()) << "nothing painted yet";
    const QImage drawn = shown();
    QCoreApplication::processEvents();
    edit.replaceText(Lines(5, QStringLiteral("Gun")));
    QCoreApplication::processEvents();
    edit.replaceText(sword);
    ASSERT_TRUE(edit.paintsFromPicture());
    EXPECT_EQ(shown(), drawn);

    edit.selectAll();
    EXPECT_FALSE(edit.paintsFromPicture());
    EXPECT_NE(shown(), drawn);
    edit.replaceText(sword); // no selection again, at the first line
    EXPECT_TRUE(edit.paintsFromPicture());
    edit.setFocus();
    EXPECT_FALSE(edit.paintsFromPicture()) << "the caret shows";
    other.setFocus();
    // Drawn in another colour, the text is not its picture.
    edit.setColourSource([] { return std::optional<QColor>(Qt::red); });
    EXPECT_NE(shown(), drawn);
}

// A kept text set again is painted from its picture, with the bars it had,
// in the window's next paint; the list takes its document only after that
// paint, without painting again.
TEST(MultiLineEditAhead, AKeptTextIsPaintedBeforeItsDocumentIsTaken) {
    ListBesideAField shown;
    ASSERT_TRUE(shown.show());
    MultiLineEdit& list = shown.list;
    const QString sword = Lines(12, QStringLiteral("Sword"));
    const QString gun = Lines(2, QStringLiteral("Gun"));
    shown.showEach({sword, gun});
    QScrollBar* bar = list.verticalScrollBar();
    const int gunRange = bar->maximum();
    shown.showEach({sword});
    const int swordRange = bar->maximum();
    const QImage swordDrawn = list.viewport()->grab().toImage();
    ASSERT_NE(swordRange, gunRange);
    shown.showEach({gun});

    struct AtPaint : QObject {
        MultiLineEdit* list;
        std::vector<QString> documents; // what the list holds at each paint
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                documents.push_back(list->toPlainText());
            return false;
        }
    } atPaint;
    atPaint.list = &list;
    list.viewport()->installEventFilter(&atPaint);
    list.replaceText(sword);
    EXPECT_EQ(list.text(), sword);
    EXPECT_EQ(bar->maximum(), swordRange);
    EXPECT_TRUE(list.paintsFromPicture());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    list.viewport()->removeEventFilter(&atPaint);

    ASSERT_EQ(atPaint.documents.size(), 1u) << "taking the document repainted the list";
    EXPECT_EQ(atPaint.documents[0], WithLf(gun)) << "the document was taken before the paint";
    EXPECT_EQ(list.toPlainText(), WithLf(sword));
    EXPECT_EQ(bar->maximum(), swordRange);
    EXPECT_EQ(list.viewport()->grab().toImage(), swordDrawn);
}

// A text prepared while the list is on the screen shows ahead of its
// document the first time it is set, with the bars and pixels a list that
// drew it has; preparing it changes nothing shown.
TEST(MultiLineEditAhead, APreparedTextShowsAheadTheFirstTime) {
    const QString sword = Lines(12, QStringLiteral("Sword"));
    ListBesideAField drawn;
    ASSERT_TRUE(drawn.show());
    drawn.showEach({sword});
    const QImage swordDrawn = drawn.list.viewport()->grab().toImage();
    const int swordRange = drawn.list.verticalScrollBar()->maximum();

    // Before: the document the toolkit made itself, or a kept one.
    for (const QString& before : {QString(), Lines(2, QStringLiteral("Gun"))}) {
        SCOPED_TRACE(before.toStdString());
        ListBesideAField shown;
        ASSERT_TRUE(shown.show());
        shown.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
        MultiLineEdit& list = shown.list;
        QScrollBar* bar = list.verticalScrollBar();
        if (!before.isEmpty())
            shown.showEach({before});
        const QImage beforeDrawn = list.viewport()->grab().toImage();
        const int beforeRange = bar->maximum();
        list.prepareText(sword);
        EXPECT_EQ(list.text(), before);
        EXPECT_EQ(bar->maximum(), beforeRange);
        EXPECT_EQ(list.viewport()->grab().toImage(), beforeDrawn);

        list.replaceText(sword);
        EXPECT_EQ(list.toPlainText(), WithLf(before)) << "not shown ahead";
        EXPECT_TRUE(list.paintsFromPicture());
        EXPECT_EQ(bar->maximum(), swordRange);
        QCoreApplication::processEvents();
        EXPECT_EQ(list.toPlainText(), WithLf(sword));
        EXPECT_EQ(list.viewport()->grab().toImage(), swordDrawn);
    }
}

// Whatever reaches the list while a text shows ahead of its document makes
// it take the document first, so that nothing acts on the text before.
TEST(MultiLineEditAhead, WhateverReachesTheListTakesTheDocumentFirst) {
    const QString sword = Lines(12, QStringLiteral("Sword"));
    const QString gun = Lines(2, QStringLiteral("Gun"));
    const QString rod = Lines(3, QStringLiteral("Rod"));
    const struct {
        const char* what;
        std::function<void(MultiLineEdit&)> reach;
        QString shown; // after it
    } cases[] = {
        {"a click", [](MultiLineEdit& list) { QTest::mouseClick(list.viewport(), Qt::LeftButton); },
         sword},
        {"the keyboard", [](MultiLineEdit& list) { list.setFocus(); }, sword},
        {"a new size", [](MultiLineEdit& list) { list.resize(150, 70); }, sword},
        {"a scroll", [](MultiLineEdit& list) { list.verticalScrollBar()->setValue(3); }, sword},
        {"another text",
         [&](MultiLineEdit& list) {
             list.replaceText(gun);
             list.replaceText(rod);
         },
         rod},
    };
    for (const auto& c : cases) {
        ListBesideAField shown;
        ASSERT_TRUE(shown.show());
        shown.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
        MultiLineEdit& list = shown.list;
        shown.showEach({sword, gun});
        list.replaceText(sword);
        ASSERT_EQ(list.toPlainText(), WithLf(gun)) << c.what << ": not shown ahead";
        c.reach(list);
        EXPECT_EQ(list.toPlainText(), WithLf(c.shown)) << c.what;
        EXPECT_EQ(list.text(), c.shown) << c.what;
    }
}

// The viewport fills its own background, so that nothing behind it is
// painted first, and only where that background is a solid colour.
TEST(MultiLineEditPicture, OnlyASolidBaseCoversTheWindowBehind) {
    class RedWindow : public QWidget {
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
    } window;
    window.resize(180, 80);
    auto* list = new MultiLineEdit(res::kReadOnly, &window);
    list->setGeometry(10, 10, 160, 60);
    list->replaceText(QStringLiteral("Wand\r\nCane"));
    const auto reddish = [&] {
        const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect area(list->viewport()->mapTo(&window, QPoint()), list->viewport()->size());
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qRed(image.pixel(x, y)) > qGreen(image.pixel(x, y)) + 32;
        return count;
    };
    EXPECT_TRUE(list->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(reddish(), 0);

    QPalette clear = list->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    list->setPalette(clear);
    EXPECT_FALSE(list->viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_GT(reddish(), list->viewport()->width() * list->viewport()->height() / 2);
}

// The bars are always shown or never: a text of another length changes their
// range but lays nothing out again (no queued call comes to the edit).
TEST_F(MultiLineEditTest, ATextOfAnotherLengthQueuesNoLayoutOfTheBars) {
    struct CallCounter : QObject {
        int calls = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            calls += event->type() == QEvent::MetaCall;
            return false;
        }
    } counter;
    m_edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_edit));
    m_edit.installEventFilter(&counter);
    QScrollBar* bar = m_edit.verticalScrollBar();
    for (int lines : {30, 2, 12}) {
        const int range = bar->maximum();
        m_edit.replaceText(Lines(lines, QStringLiteral("Cane")));
        ASSERT_NE(bar->maximum(), range) << lines << " lines";
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.calls, 0);
    EXPECT_TRUE(bar->isVisible());
}

// The same text again is still a change for the callers, and the edit goes
// back to its first line.
TEST_F(MultiLineEditTest, TheSameTextAgainNotifiesAndShowsTheFirstLine) {
    const QString text = Lines(30, QStringLiteral("Rifle"));
    m_edit.replaceText(text);
    const QImage top = Shown();
    QScrollBar* bar = m_edit.verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), bar->minimum());
    m_edit.moveCursor(QTextCursor::End);

    m_edit.replaceText(text);
    EXPECT_EQ(m_changes, 2);
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_EQ(m_edit.textCursor().position(), 0);
    EXPECT_EQ(Shown(), top);
}

// An edit the user may type into edits what it shows; what was typed is
// neither lost by nor shown for a text set later.
TEST(MultiLineEditTyping, TypedTextIsKeptApartFromTheTextsSet) {
    MultiLineEdit edit(res::kWantReturn);
    edit.replaceText(QStringLiteral("abc"));
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, QStringLiteral("d"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcd"));
    edit.replaceText(QStringLiteral("abc"));
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));

    // A list made editable later forgets the documents it kept.
    MultiLineEdit list(kList);
    list.replaceText(QStringLiteral("x"));
    list.replaceText(QStringLiteral("y"));
    list.setReadOnly(false);
    list.moveCursor(QTextCursor::End);
    QTest::keyClicks(&list, QStringLiteral("z"));
    EXPECT_EQ(list.text(), QStringLiteral("yz"));
    list.setReadOnly(true);
    list.replaceText(QStringLiteral("x"));
    EXPECT_EQ(list.text(), QStringLiteral("x"));
    list.replaceText(QStringLiteral("y"));
    EXPECT_EQ(list.text(), QStringLiteral("y"));
}

} // namespace
