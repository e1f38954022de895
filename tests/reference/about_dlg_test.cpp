// SPDX-License-Identifier: MIT
#include "reference/about_dlg.h"

#include "platform/multi_line_edit.h"
#include "platform/resource_loader.h"
#include "platform/shipped_files.h"
#include "platform/static_text.h"
#include "platform/text_cp932.h"
#include "resources/about_dialog_ids.h"
#include "resources/build_config.h"
#include "resources/resource_ids.h"
#include "tests/support/fake_opener.h"
#include "tests/support/file_bytes.h"
#include "tests/support/ink.h"
#include "tests/support/working_folder.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace talvenik {
namespace {

using namespace res::about_dialog;

const QString kMissingText = QStringLiteral("更新情報を記載したabout.txtが存在しません。");
const QString kNoBrowserText = QStringLiteral("WEBブラウザが見つかりません。");

QString HomePage() {
    return FromUtf8(config::kHomePage);
}

// Text that CP932 cannot hold becomes a visible marker, so a test with such a text fails on its
// contents and does not pass with an empty file.
QByteArray Cp932(const QString& text) {
    return ToCp932(text).value_or(QByteArray("<not CP932>"));
}

// Bytes that show where a cut fell: "0123456789" over and over.
QByteArray Digits(qsizetype n) {
    // Digits(2047) ends in '6', since 2046 % 10 is 6; a cut one byte off shows in both the length
    // and the last digit.
    QByteArray bytes;
    for (qsizetype i = 0; i < n; ++i)
        bytes.append(static_cast<char>('0' + i % 10));
    return bytes;
}

QString WithCrLf(QString text) {
    // Pairs are folded first: were the lone CR replaced before them, "a\r\nb" would turn into
    // "a\n\nb" and gain an empty line. "a\rb\nc" ends up as "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

// Every test runs in a fresh current directory, so that no about.txt of the
// tree or of another test is seen.
class AboutDlgTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    WorkingFolder dir;
};

// --- the release notes ---

struct NotesCase {
    // Becomes the end of the test's name, for which gtest takes letters, digits and underscores,
    // and must be unique in the table.
    const char* name;
    // A function and not a finished file, because the table is built before the folder of a test
    // exists.
    std::function<bool()> prepare; // makes the current directory's about.txt
    QString expected;              // what ReadReleaseNotes returns
};

// Two bytes in CP932 but one character, which lets the table place the 2047-byte cut inside or
// just behind it. It stands before the table because some of the expected texts are built from it.
const QString kHiragana = QStringLiteral("あ"); // 0x82 0xA0

// The rows fix three rules: at most 2047 bytes are used, a NUL ends the text, and a name that
// exists but yields no text gives an empty string. With 2046 digits in front, the first byte of
// the kana is byte 2047 and its second is cut off, so the half is dropped; with 2045 digits both
// bytes fit. The NUL row passes its length, 13, because QByteArray would otherwise stop at the NUL
// itself.
const NotesCase kNotesCases[] = {
    {"empty_file", [] { return WriteBytes("about.txt", {}); }, QString()},
    {"nul_ends_the_text",
     [] { return WriteBytes("about.txt", QByteArray("0.4a\r\nabc\0def", 13)); },
     QStringLiteral("0.4a\r\nabc")},
    {"exactly_2047_bytes", [] { return WriteBytes("about.txt", Digits(2047)); },
     QString::fromLatin1(Digits(2047))},
    {"3000_bytes_show_the_first_2047", [] { return WriteBytes("about.txt", Digits(3000)); },
     QString::fromLatin1(Digits(2047))},
    {"several_megabytes_show_the_first_2047",
     [] { return WriteBytes("about.txt", Digits(5 * 1024 * 1024)); },
     QString::fromLatin1(Digits(2047))},
    {"cr_lf_kept",
     [] { return WriteBytes("about.txt", Cp932(QStringLiteral("更新履歴\r\n0.4a\r\n"))); },
     QStringLiteral("更新履歴\r\n0.4a\r\n")},
    {"lf_kept", [] { return WriteBytes("about.txt", Cp932(QStringLiteral("更新履歴\n0.4a"))); },
     QStringLiteral("更新履歴\n0.4a")},
    {"lone_cr_kept", [] { return WriteBytes("about.txt", QByteArray("a\rb")); },
     QStringLiteral("a\rb")},
    {"invalid_bytes_show_as_replacement",
     [] {
         // The literal is split because a hex escape takes in the hex digits that follow it:
         // "\x80B" would be one escape, not the byte 0x80 and a B.
         return WriteBytes("about.txt", QByteArray("A\x80"
                                                   "B\xfd"
                                                   "C") +
                                            Cp932(kHiragana));
     },
     QStringLiteral("A\uFFFDB\uFFFDC") + kHiragana},
    {"double_byte_character_cut_at_2047_is_dropped",
     [] { return WriteBytes("about.txt", Digits(2046) + Cp932(kHiragana) + "tail"); },
     QString::fromLatin1(Digits(2046))},
    {"double_byte_character_ending_at_2047_is_kept",
     [] { return WriteBytes("about.txt", Digits(2045) + Cp932(kHiragana) + "tail"); },
     QString::fromLatin1(Digits(2045)) + kHiragana},
    {"folder", [] { return QDir().mkdir("about.txt"); }, QString()},
    {"dangling_link", [] { return QFile::link("gone.txt", "about.txt"); }, QString()},
    {"named_pipe", [] { return ::mkfifo("about.txt", 0600) == 0; }, QString()},
};

// gtest finds this by argument-dependent lookup and prints the name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const NotesCase& c, std::ostream* os) {
    *os << c.name;
}

class ReleaseNotesTest : public AboutDlgTest, public testing::WithParamInterface<NotesCase> {};

TEST_P(ReleaseNotesTest, ShowsWhatTheFileHolds) {
    const NotesCase& c = GetParam();
    ASSERT_TRUE(c.prepare());
    // True for the folder, the dangling link and the pipe as well: the question is whether the
    // name is there, not whether it can be read.
    EXPECT_TRUE(CAboutDlg::FileExists("about.txt"));
    // The pipe has no writer, so a plain blocking open would hang here.
    EXPECT_EQ(CAboutDlg::ReadReleaseNotes(), c.expected);

    CAboutDlg dlg;
    // The field hands back CR LF for each kind of line end, so "a\rb" from the file is compared as
    // "a\r\nb".
    EXPECT_EQ(dlg.itemText(kReleaseNotesField), WithCrLf(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Files, ReleaseNotesTest, testing::ValuesIn(kNotesCases),
                         [](const testing::TestParamInfo<NotesCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AboutDlgTest, SaysSoWhenThereIsNoFile) {
    EXPECT_FALSE(CAboutDlg::FileExists("about.txt"));
    CAboutDlg dlg;
    EXPECT_EQ(dlg.itemText(kReleaseNotesField), kMissingText);
    // A file of a similar name is no release notes.
    ASSERT_TRUE(WriteBytes("about.txt.bak", "old"));
    // Counts as a different name only where the file system tells upper from lower case.
    ASSERT_TRUE(WriteBytes("About.TXT", "other case"));
    CAboutDlg again;
    EXPECT_EQ(again.itemText(kReleaseNotesField), kMissingText);
}

// A folder without release notes of its own shows the installed ones; its
// own, whatever they are, win.
TEST_F(AboutDlgTest, TheInstalledNotesShowWhenTheFolderHasNone) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString installed = prefix.filePath("share/talvenik");
    ASSERT_TRUE(QDir().mkpath(installed));
    ASSERT_TRUE(
        WriteBytes(installed + "/about.txt", Cp932(QStringLiteral("更新履歴\r\n0.4a\r\n"))));
    // Puts the process-wide folder back even when an ASSERT leaves the test early. The old value
    // is saved as restore is built, so this must stand ahead of the call that sets the new one.
    // restore is also destroyed before prefix, so the setting no longer points to that folder when
    // it is removed.
    struct Restore {
        ~Restore() { SetInstalledDataFolder(before); }
        QString before = InstalledDataFolder();
    } restore;
    SetInstalledDataFolder(installed);
    {
        CAboutDlg dlg;
        EXPECT_EQ(dlg.itemText(kReleaseNotesField), QStringLiteral("更新履歴\r\n0.4a\r\n"));
    }
    ASSERT_TRUE(WriteBytes("about.txt", "mine"));
    {
        CAboutDlg dlg;
        EXPECT_EQ(dlg.itemText(kReleaseNotesField), QStringLiteral("mine"));
    }
    // An entry of the name that is no file is the folder's own all the same.
    ASSERT_TRUE(QFile::remove("about.txt"));
    ASSERT_TRUE(QDir().mkdir("about.txt"));
    {
        CAboutDlg dlg;
        // The empty text, not the installed notes, shows that the folder's own entry was chosen
        // although it cannot be read as a file.
        EXPECT_EQ(dlg.itemText(kReleaseNotesField), QString());
    }
    // Neither: the message, as ever.
    ASSERT_TRUE(QDir().rmdir("about.txt"));
    ASSERT_TRUE(QFile::remove(installed + "/about.txt"));
    CAboutDlg dlg;
    EXPECT_EQ(dlg.itemText(kReleaseNotesField), kMissingText);
}

TEST_F(AboutDlgTest, LineEndsReachTheFieldAsLines) {
    for (const QByteArray& bytes :
         {QByteArray("one\r\ntwo\r\nthree"), QByteArray("one\ntwo\nthree")}) {
        ASSERT_TRUE(WriteBytes("about.txt", bytes));
        CAboutDlg dlg;
        auto* field = dlg.itemAs<QPlainTextEdit>(kReleaseNotesField);
        ASSERT_NE(field, nullptr);
        // A CR LF taken as two line ends would give 5 blocks here: the three lines and an empty
        // one after each of the first two.
        EXPECT_EQ(field->document()->blockCount(), 3) << bytes.toStdString();
        EXPECT_EQ(field->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    }
}

TEST_F(AboutDlgTest, UnreadableFileShowsNothing) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "every file is readable for root";
    ASSERT_TRUE(WriteBytes("about.txt", "secret"));
    ASSERT_TRUE(QFile::setPermissions("about.txt", QFileDevice::Permissions()));
    CAboutDlg dlg;
    EXPECT_EQ(dlg.itemText(kReleaseNotesField), QString());
}

// Bytes this process has read through read() and the like so far, or -1.
qint64 BytesReadSoFar() {
    // The rchar line adds up what read calls returned, page cache included, so it measures the
    // requests of this process and not disk traffic.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // From "rchar: 5120", mid(6) cuts off the six characters of the label and trimmed() the space,
    // which leaves 5120.
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

TEST_F(AboutDlgTest, ReadsNoMoreThan2047BytesOfAHugeFile) {
    ASSERT_TRUE(WriteBytes("about.txt", Digits(8 * 1024 * 1024)));
    { CAboutDlg warmUp; } // fonts and pictures are loaded once, by the first window
    const qint64 before = BytesReadSoFar();
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/io here";
    CAboutDlg dlg;
    const qint64 read = BytesReadSoFar() - before;
    // Reading /proc/self/io itself counts too; it is well under a kilobyte.
    EXPECT_LE(read, 2047 + 1024);
    // The lower bound shows that the counter sees the dialog's reading at all; without it a read
    // that goes uncounted would pass the upper bound of 3071 bytes.
    EXPECT_GE(read, 2047);
    EXPECT_EQ(dlg.itemText(kReleaseNotesField), QString::fromLatin1(Digits(2047)));
}

TEST_F(AboutDlgTest, ReadsTheNotesAfreshAtEveryOpeningFromTheCurrentDirectory) {
    ASSERT_TRUE(WriteBytes("about.txt", "first"));
    CAboutDlg first;
    ASSERT_TRUE(WriteBytes("about.txt", "second"));
    // Read once per opening: the open box keeps what it read.
    EXPECT_EQ(first.itemText(kReleaseNotesField), QStringLiteral("first"));
    CAboutDlg second;
    EXPECT_EQ(second.itemText(kReleaseNotesField), QStringLiteral("second"));

    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ASSERT_TRUE(WriteBytes(other.filePath("about.txt"), "elsewhere"));
    // The relative name is looked up when a dialog opens, so a change of directory decides what
    // the next one shows.
    ASSERT_TRUE(QDir::setCurrent(other.path()));
    CAboutDlg third;
    EXPECT_EQ(third.itemText(kReleaseNotesField), QStringLiteral("elsewhere"));
}

// --- the window ---

class AboutWindowTest : public AboutDlgTest {
protected:
    // The base runs first: it checks the fresh folder in which the dialog then looks for about.txt
    // as it is built. Waiting for exposure lets the tests grab and click a window that is really
    // up.
    void SetUp() override {
        AboutDlgTest::SetUp();
        dlg = std::make_unique<CAboutDlg>();
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        link = dlg->itemAs<StaticText>(kHomePageLink);
        ASSERT_NE(link, nullptr);
    }
    // The dialog goes while its folder is still there; link points into it and must not be used
    // afterwards.
    void TearDown() override {
        dlg.reset();
        AboutDlgTest::TearDown();
    }

    std::vector<StaticText*> OtherStatics() const {
        std::vector<StaticText*> others;
        for (StaticText* s : dlg->findChildren<StaticText*>())
            if (s != link)
                others.push_back(s);
        return others;
    }

    std::unique_ptr<CAboutDlg> dlg;
    StaticText* link = nullptr;
};

TEST_F(AboutWindowTest, ShowsNameIconLinkAndOk) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("作ったヘタレ作者とその履歴"));
    EXPECT_EQ(dlg->itemText(kHomePageLink),
              HomePage() + QChar(0x3000) + QStringLiteral("（周回記録もあります）"));
    EXPECT_TRUE(dlg->itemText(kHomePageLink).startsWith(QStringLiteral("https://")));
    // Screen readers get the address and the note.
    EXPECT_TRUE(link->accessibleName().startsWith(HomePage()));
    EXPECT_TRUE(link->accessibleName().endsWith(QStringLiteral("（周回記録もあります）")));

    bool nameShown = false;
    for (const StaticText* s : OtherStatics())
        nameShown = nameShown || s->text() == QStringLiteral("TALVENIK Version 0.4a");
    EXPECT_TRUE(nameShown);
    // findChildren also matches subclasses, so a count of 1 holds only while StaticText is no
    // QLabel.
    const auto pictures = dlg->findChildren<QLabel*>();
    ASSERT_EQ(pictures.size(), 1);
    // Both sides are converted because QImage counts pictures of different formats as different
    // even when they look alike.
    EXPECT_EQ(pictures.front()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              LoadIconResource(res::kAppIconId)
                  .pixmap(QSize(32, 32))
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32));

    auto* ok = dlg->itemAs<QPushButton>(kOkButton);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());
    auto* field = dlg->itemAs<QPlainTextEdit>(kReleaseNotesField);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->lineWrapMode(), QPlainTextEdit::NoWrap);
}

int BluePixels(const QImage& image, const QRect& area) {
    return CountPixels(image, area, Tinted(Channel::Blue));
}

TEST_F(AboutWindowTest, OnlyTheLinkIsBlue) {
    ASSERT_TRUE(WriteBytes("about.txt", "notes"));
    const QImage image = dlg->grab().toImage();
    EXPECT_GT(BluePixels(image, link->geometry()), 50);
    EXPECT_EQ(link->currentTextColour(), QColor(0, 0, 255));
    for (const StaticText* s : OtherStatics()) {
        // An empty text would have no blue pixels either, so the next check would prove nothing.
        EXPECT_FALSE(s->text().isEmpty());
        EXPECT_EQ(BluePixels(image, s->geometry()), 0) << s->text().toStdString();
        EXPECT_EQ(s->currentTextColour(), s->palette().color(QPalette::WindowText));
    }
    const QWidget* field = dlg->item(kReleaseNotesField);
    EXPECT_EQ(BluePixels(image, field->geometry()), 0);
    EXPECT_EQ(BluePixels(image, dlg->item(kOkButton)->geometry()), 0);
}

// The cursor the window system shows at a point of the dialog: that of the
// control the mouse is over (or the window's own), as its parents hand it down.
QCursor CursorAt(QWidget& window, QPoint at) {
    // childAt() takes window coordinates and gives null over bare background. The climb stops at
    // the window at the latest, so parentWidget() is not followed past it.
    QWidget* w = window.childAt(at);
    if (!w)
        w = &window;
    while (w != &window && !w->testAttribute(Qt::WA_SetCursor))
        w = w->parentWidget();
    return w->cursor();
}

TEST_F(AboutWindowTest, LinkCursorOverAllOfTheLinkAndTheUsualOneElsewhere) {
    const QCursor expected = LoadCursorResource(res::kMoveCursorId);
    // Makes sure that a real picture was loaded before it serves as the yardstick for the points
    // below.
    ASSERT_EQ(expected.shape(), Qt::BitmapCursor);
    // QRect's right and bottom are inclusive: with left 10 and width 100, right() is 109 and still
    // on the link, while 110, from topRight() + QPoint(1, 0), is the first point off it.
    const QRect r = link->geometry();
    // The address, the gap and the note at the far end.
    for (const QPoint at : {r.topLeft(), r.center(), QPoint(r.right(), r.center().y()),
                            r.bottomRight(), r.bottomLeft()}) {
        const QCursor c = CursorAt(*dlg, at);
        EXPECT_EQ(c.shape(), Qt::BitmapCursor) << at.x() << "," << at.y();
        EXPECT_EQ(c.hotSpot(), QPoint(0, 0));
        EXPECT_EQ(c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.pixmap().toImage().convertToFormat(QImage::Format_ARGB32));
    }
    // Just off the link, over the other statics, the icon, the button and
    // the bare window: the arrow.
    std::vector<QPoint> elsewhere = {r.topLeft() - QPoint(1, 1), r.bottomLeft() + QPoint(0, 1),
                                     r.topRight() + QPoint(1, 0), QPoint(2, 2),
                                     dlg->item(kOkButton)->geometry().center()};
    for (const StaticText* s : OtherStatics())
        elsewhere.push_back(s->geometry().center());
    for (const QLabel* picture : dlg->findChildren<QLabel*>())
        elsewhere.push_back(picture->geometry().center());
    for (const QPoint at : elsewhere) {
        EXPECT_NE(dlg->childAt(at), link);
        EXPECT_EQ(CursorAt(*dlg, at).shape(), Qt::ArrowCursor) << at.x() << "," << at.y();
    }
}

// Watches for message boxes while a click runs, notes their text and presses OK.
class MessageBoxWatcher {
public:
    // A message box run with exec() has an event loop of its own, so the click that opened it does
    // not return until the box is closed. The timer fires inside that loop and closes it. Build
    // the watcher before the click, or the test hangs on the box.
    MessageBoxWatcher() {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // A closed box may still be among the top-level widgets; the visibility check
                // keeps it from being noted twice.
                if (box && box->isVisible()) {
                    texts.append(box->text());
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// Only the opener of each test is found.
class LinkClickTest : public AboutWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(opener.isValid());
        AboutWindowTest::SetUp();
    }

    // An opener that notes the address it was given and ends with `status`.
    void InstallOpener(int status) { ASSERT_TRUE(opener.Install(status)); }
    // Every address the opener was given, one after the other.
    QString Opened() const {
        // Arguments of one call are joined by a space and calls by nothing, so two clicks give the
        // address twice in a row and an extra argument would spoil the match.
        QString all;
        for (const QStringList& call : opener.Calls())
            all += call.join(QLatin1Char(' '));
        return all;
    }
    void ClickLink(QPoint at) { QTest::mouseClick(link, Qt::LeftButton, {}, at); }

    FakeOpener opener;
};

TEST_F(LinkClickTest, OpensTheHomePageFromAnyPartOfTheLink) {
    InstallOpener(0);
    MessageBoxWatcher watcher;
    ClickLink(QPoint(2, link->height() / 2));
    EXPECT_EQ(Opened(), HomePage());
    // The note in parentheses at the far end is part of the link too.
    ClickLink(QPoint(link->width() - 3, link->height() / 2));
    EXPECT_EQ(Opened(), HomePage() + HomePage());
    EXPECT_TRUE(watcher.texts.isEmpty());
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(LinkClickTest, FailureSaysSoAndTheBoxStaysOpen) {
    // -1 stands for no opener installed, 3 for the status an installed one ends with. -1 comes
    // first, since an opener put in place for one pass is still there in the next.
    for (const int status : {-1, 3}) {
        SCOPED_TRACE(status);
        if (status >= 0)
            InstallOpener(status); // an opener that finds no browser
        MessageBoxWatcher watcher;
        ClickLink(link->rect().center());
        EXPECT_EQ(watcher.texts, QStringList{kNoBrowserText});
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), 0);
    }
}

TEST_F(LinkClickTest, FailureDuringTheModalRunLeavesItRunning) {
    dlg->hide();
    MessageBoxWatcher watcher;
    bool openAfterTheMessage = false;
    // exec() blocks, so the steps are queued beforehand and run once its loop turns. The click
    // returns after the watcher has closed the message; the flag is taken then, before OK ends the
    // modal run. Without the press on OK exec() would not return.
    QTimer::singleShot(0, dlg.get(), [&] {
        ClickLink(link->rect().center());
        openAfterTheMessage = dlg->isVisible();
        QTest::mouseClick(dlg->item(kOkButton), Qt::LeftButton);
    });
    EXPECT_EQ(dlg->exec(), QDialog::Accepted);
    EXPECT_TRUE(openAfterTheMessage);
    EXPECT_EQ(watcher.texts, QStringList{kNoBrowserText});
}

// ---------------------------------------------------------------------------
// Without a mouse

TEST_F(LinkClickTest, TabReachesTheLinkAndReturnOrSpaceFollowIt) {
    InstallOpener(0);
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    // The keyboard starts on OK, then goes round in the template's order.
    EXPECT_EQ(QApplication::focusWidget(), dlg->item(kOkButton));
    // The order is OK, notes, link and back to OK. The notes field must pass Tab on, not take it
    // as input.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg->item(kReleaseNotesField));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), link);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(link);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Link);
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_TRUE(iface->state().focused);
    EXPECT_EQ(iface->text(QAccessible::Name), link->accessibleName());
    EXPECT_TRUE(iface->text(QAccessible::Name).startsWith(HomePage()));

    MessageBoxWatcher watcher;
    // In a dialog Return normally presses the default button; the check below that the box is
    // still visible shows that the link took the key for itself.
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(Opened(), HomePage());
    QTest::keyClick(link, Qt::Key_Space);
    EXPECT_EQ(Opened(), HomePage() + HomePage());
    EXPECT_TRUE(watcher.texts.isEmpty());
    EXPECT_TRUE(dlg->isVisible());

    // Without a browser: the click's message, and the box stays.
    InstallOpener(3);
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(watcher.texts, QStringList{kNoBrowserText});
    EXPECT_TRUE(dlg->isVisible());

    // Tab goes on to OK, where Return closes the box as before.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    // The message box took the activation, and where the focus returns to is not relied on: it is
    // set by hand before Tab is tested.
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg->item(kOkButton));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(AboutWindowTest, TheReleaseNotesAreNamedForScreenReaders) {
    QAccessibleInterface* notes =
        QAccessible::queryAccessibleInterface(dlg->item(kReleaseNotesField));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->text(QAccessible::Name), QStringLiteral("リリースノート"));
    EXPECT_TRUE(notes->state().readOnly);
    EXPECT_TRUE(notes->state().focusable);
    ASSERT_NE(notes->textInterface(), nullptr);
    // The accessible text parts lines by LF while itemText() gives CR LF, so the pairs are folded
    // before comparing. The range from 0 to characterCount() takes in the whole text.
    EXPECT_EQ(
        notes->textInterface()->text(0, notes->textInterface()->characterCount()),
        dlg->itemText(kReleaseNotesField).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

} // namespace
} // namespace talvenik
