// SPDX-License-Identifier: MIT
#include "reference/element_list_dlg.h"

#include "platform/static_text.h"
#include "resources/element_list_dialog_ids.h"
#include "tests/support/ink.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace talvenik {
namespace {

using namespace res::element_list_dialog;

// Opens the element list dialog and compares what it shows with a table of places, headings and
// tier counts. The fixture gives its tests a dialog already exposed on screen; Blocks hands over
// the text blocks, and the placement test matches them to the table by index, so both must keep
// the same order. The last test builds its own dialogs through RunOnce, which runs each one
// modally and closes it from inside its event loop.
struct Block {
    int x, y; // dialog units
    const char* heading;
    int tiers;
};

// Template order: the left column, the middle column, then the right column
// as forced reduction, EXP drain, strong attack.
constexpr Block kBlocks[] = {
    {7, 7, "属性：炎", 4},           {7, 51, "属性：凍結", 4},
    {7, 96, "属性：感電", 4},        {7, 140, "属性：麻痺", 4},
    {96, 7, "属性：混乱", 4},        {96, 51, "属性：即死", 4},
    {96, 96, "属性：吸収（HP）", 4}, {96, 140, "属性：吸収（TP）", 4},
    {186, 51, "属性：強制低下", 2},  {186, 7, "属性：吸収（EXP）", 3},
    {187, 96, "属性：強攻撃", 3},
};

// Direct children come back in the order of the dialog's child list, which is what lets index i
// stand for kBlocks[i]. The dialog keeps ownership, so the pointers are good only while it lives.
std::vector<StaticText*> Blocks(const CElementListDlg& dlg) {
    const QList<StaticText*> found = dlg.findChildren<StaticText*>(Qt::FindDirectChildrenOnly);
    return {found.begin(), found.end()};
}

class ElementListDlgTest : public testing::Test {
protected:
    void SetUp() override {
        dlg.show();
        // A fatal failure here skips the test body, so no test measures or grabs a window that
        // never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    CElementListDlg dlg;
};

TEST_F(ElementListDlgTest, ShowsTheElevenBlocksAtTheirPlaces) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("エレメント一覧"));
    const std::vector<StaticText*> blocks = Blocks(dlg);
    // Fatal, because the loop uses the same index for kBlocks.
    ASSERT_EQ(blocks.size(), std::size(kBlocks));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        const Block& b = kBlocks[i];
        const StaticText& block = *blocks[i];
        EXPECT_TRUE(block.isVisible());
        // The table holds dialog units; mapDialogRect turns them into pixels for the dialog's
        // font, so the check holds at other font sizes. Every block is 86 by 41 units.
        EXPECT_EQ(block.geometry(), dlg.mapDialogRect(QRect(b.x, b.y, 86, 41)));
        EXPECT_NE(block.style() & res::kLeft, 0u) << "word-wrapped";

        const QStringList lines = block.text().split(u'\n');
        EXPECT_FALSE(block.text().contains(u'\r'));
        EXPECT_EQ(lines.front(), QString::fromUtf8(b.heading));
        // The heading takes one line of its own: 4 tiers make 5 lines.
        ASSERT_EQ(lines.size(), b.tiers + 1);
        for (qsizetype t = 1; t < lines.size(); ++t) {
            EXPECT_TRUE(lines[t].startsWith(u'\t')) << lines[t].toStdString();
            // mid(1) drops the leading TAB, so a second one anywhere in the line fails.
            EXPECT_FALSE(lines[t].mid(1).contains(u'\t')) << lines[t].toStdString();
            EXPECT_TRUE(lines[t].endsWith(u'）')) << lines[t].toStdString();
        }
    }
    EXPECT_EQ(blocks[0]->text(),
              QStringLiteral("属性：炎\n\tヒート（基礎40）\n\tファイア（基礎60）\n\t"
                             "フレイム（基礎80）\n\tバーニング（基礎100）"));
    EXPECT_EQ(blocks[10]->text(), QStringLiteral("属性：強攻撃\n\tチャージ（メセタ消費）\n\tスピ"
                                                 "リット（TP消費）\n\tバーサク（HP消費）"));
}

// The leftmost column with ink in the rows [top, top + height) of a picture.
int LeftmostInk(const QImage& image, int top, int height) {
    return FindInk(image, QRect(0, top, image.width(), height), DarkerThan(128)).left;
}

TEST_F(ElementListDlgTest, TiersAreDrawnIndentedUnderTheirHeading) {
    for (StaticText* block : Blocks(dlg)) {
        SCOPED_TRACE(block->text().section(u'\n', 0, 0).toStdString());
        const QImage image = block->grab().toImage();
        const int line = block->fontMetrics().height();
        const int heading = LeftmostInk(image, 0, line);
        // Rows 0 to line - 1 hold the heading and the next line rows the first tier; with a line
        // height of 15 that is rows 15 to 29.
        const int firstTier = LeftmostInk(image, line, line);
        ASSERT_GE(heading, 0);
        ASSERT_GE(firstTier, 0) << "the first tier is drawn on the second line";
        // A TAB moves on by several characters, not by a space or two.
        EXPECT_GT(firstTier - heading, 3 * block->fontMetrics().averageCharWidth());
    }
}

TEST_F(ElementListDlgTest, OnlyTheCloseButtonShows) {
    auto* ok = dlg.itemAs<QPushButton>(kOkButton);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isVisible());
    auto* close = dlg.itemAs<QPushButton>(kCloseButton);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
    EXPECT_EQ(close->geometry(), dlg.mapDialogRect(QRect(222, 166, 50, 14)));
}

// One opening as the main window does it; `close` ends it while it runs.
int RunOnce(const std::function<void(CElementListDlg&)>& close, QStringList* texts) {
    CElementListDlg dlg;
    // Queued before exec and run once its event loop turns. The captured references stay good
    // because exec does not return until the dialog is closed, and the texts are read before that
    // happens.
    QTimer::singleShot(0, &dlg, [&] {
        for (const StaticText* block : Blocks(dlg))
            texts->append(block->text());
        close(dlg);
    });
    return dlg.exec();
}

TEST(ElementListDlgOpenings, EveryWayOfClosingEndsItAndEveryOpeningIsTheSame) {
    const std::vector<std::function<void(CElementListDlg&)>> closings = {
        [](CElementListDlg& d) { QTest::mouseClick(d.item(kCloseButton), Qt::LeftButton); },
        [](CElementListDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](CElementListDlg& d) { d.close(); },
    };
    QStringList first;
    for (std::size_t i = 0; i < closings.size(); ++i) {
        QStringList texts;
        EXPECT_EQ(RunOnce(closings[i], &texts), QDialog::Rejected) << i;
        // The first run is compared with itself below, so this count is what keeps an empty first
        // list from passing.
        EXPECT_EQ(texts.size(), 11) << i;
        if (i == 0)
            first = texts;
        EXPECT_EQ(texts, first) << i;
    }
}

} // namespace
} // namespace talvenik
