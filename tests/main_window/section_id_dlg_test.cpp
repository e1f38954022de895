// SPDX-License-Identifier: MIT
// The main window as the user meets it: a real window on the offscreen
// platform, typed into with QTest, its texts read back and its pixels grabbed.
// Each test hands the window settings over a temporary folder with its own
// TALVENIK.INI; the tests of what the window reads from its current folder
// besides (skins, the help page, the companion program, the release notes)
// run in that folder too. Modal windows that the main window opens are
// answered by a watcher that records what it saw.

#include "main_window/section_id_dlg.h"

#include "mag_feed/mag_feed_dlg.h"
#include "platform/byte_limited_line_edit.h"
#include "platform/cp932.h"
#include "platform/desktop_notification.h"
#include "platform/group_frame.h"
#include "platform/shipped_files.h"
#include "platform/static_text.h"
#include "platform/text_cp932.h"
#include "resources/about_dialog_ids.h"
#include "resources/data_sheet_dialog_ids.h"
#include "resources/element_list_dialog_ids.h"
#include "resources/mag_feed_dialog_ids.h"
#include "resources/main_dialog_ids.h"
#include "resources/resource_ids.h"
#include "section_id/name_field.h"
#include "section_id/name_plan.h"
#include "section_id/result_panel.h"
#include "section_id/section_id_profile.h"
#include "settings/settings.h"
#include "tests/platform/bmp_fixture.h"
#include "tests/support/current_folder.h"
#include "tests/support/fake_opener.h"
#include "tests/support/file_bytes.h"
#include "tests/support/ink.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/paint_count.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using talvenik::ByteLimitedLineEdit;
using talvenik::CSectionIdDlg;
using talvenik::SectionId;
using talvenik::WeaponClass;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using namespace talvenik::res::main_dialog;

constexpr int Cell(WeaponClass c) {
    return talvenik::ResultPanel::RatioControl(c);
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string S(const QString& text) {
    return text.toStdString();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_NE(m_settings.file(), nullptr);
    }

    void TearDown() override { QToolTip::hideText(); }

    QString Path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    QByteArray Ini() const { return ReadBytes(Path("TALVENIK.INI")); }
    void WriteIni(const QByteArray& bytes) { ASSERT_TRUE(WriteBytes(Path("TALVENIK.INI"), bytes)); }

    // The main window, created and on screen, its results laid out ahead:
    // nothing it does of itself after that counts against a test.
    std::unique_ptr<CSectionIdDlg> Open() {
        auto dlg = std::make_unique<CSectionIdDlg>(m_settings, m_notification);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        EXPECT_TRUE(QTest::qWaitFor([&dlg] { return dlg->ResultsPrepared(); }, 5000));
        return dlg;
    }

    static ByteLimitedLineEdit* NameField(const CSectionIdDlg& dlg) {
        return dlg.itemAs<ByteLimitedLineEdit>(kNameField);
    }

    // Key by key; a character without a key of its own comes as a key event
    // that carries only its text, as a keyboard layout delivers it.
    static void Type(const CSectionIdDlg& dlg, const QString& text) {
        ByteLimitedLineEdit* field = NameField(dlg);
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClicks(field, QString(c));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
        }
    }

    static void Clear(const CSectionIdDlg& dlg) {
        ByteLimitedLineEdit* field = NameField(dlg);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }

    static void Click(const CSectionIdDlg& dlg, int id) {
        QTest::mouseClick(dlg.item(id), Qt::LeftButton);
    }

    // What every result control must show for these name bytes, as the view
    // model has it.
    static void ExpectPanelFor(const CSectionIdDlg& dlg, const QByteArray& bytes) {
        talvenik::ResultPanel expected;
        expected.OnNameChanged(talvenik::View(bytes));
        for (int id : {kSectionIdDisplay, kNameSizeDisplay, RatioCell(0), RatioCell(1),
                       RatioCell(2), RatioCell(3), RatioCell(4), RatioCell(5), RatioCell(6),
                       RatioCell(7), RatioCell(8), RatioCell(9), RatioCell(10), RatioCell(11),
                       kRemarkDisplay, kAppraisalBonusDisplay, kRareItemsField}) {
            const std::string_view text = expected.GetText(id);
            EXPECT_EQ(S(dlg.itemText(id)), std::string(text)) << "control " << id;
        }
    }

    QTemporaryDir m_folder;
    talvenik::Settings m_settings{talvenik::SettingsFolder::Open(m_folder.path())};
    // The tests run without a session bus: it shows nothing.
    talvenik::DesktopNotification m_notification{QString(), QString(), QString()};
};

// The window also reads its skins, and opens the help page, the companion
// program and the release notes, by name in its current folder.
class MainWindowInFolderTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_current.Enter(m_folder.path()));
    }

    CurrentFolder m_current;
};

// ---------------------------------------------------------------------------
// The window itself

TEST_F(MainWindowTest, WindowIsTheTemplatesFixedTaskbarWindowWithIconAndNames) {
    const auto dlg = Open();
    EXPECT_EQ(dlg->templateId(), kTemplateId);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("TALVENIK"));
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
    EXPECT_EQ(dlg->size(), dlg->minimumSize());
    EXPECT_EQ(dlg->windowType(), Qt::Window); // a taskbar entry of its own
    EXPECT_FALSE(dlg->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dlg->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowCloseButtonHint);

    const QIcon icon = dlg->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_THAT(icon.availableSizes(), ::testing::IsSupersetOf({QSize(32, 32), QSize(16, 16)}));

    EXPECT_EQ(dlg->item(kNameField)->accessibleName(), QStringLiteral("Name"));
    EXPECT_EQ(dlg->item(kDataSheetButton)->accessibleName(), U("データシート"));
    EXPECT_EQ(dlg->item(kExitButton)->accessibleName(), U("終了"));
    EXPECT_EQ(dlg->item(kCaseToggleButton)->accessibleName(), U("変換"));
    EXPECT_EQ(dlg->item(kRareItemsField)->accessibleName(), U("ID固有レア"));
    // The result controls are named by their captions; what they show is their value.
    EXPECT_EQ(dlg->item(Cell(WeaponClass::Shot))->accessibleName(), U("ショット"));
    EXPECT_EQ(dlg->item(kSectionIdDisplay)->accessibleName(), QStringLiteral("Section ID"));

    // The desktop's input method stays with the name field.
    EXPECT_TRUE(dlg->item(kNameField)->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(NameField(*dlg)->byteLimit(), 12);

    // The keyboard starts in the name field.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    EXPECT_EQ(QApplication::focusWidget(), dlg->item(kNameField));
}

// ---------------------------------------------------------------------------
// Typing a name

// Pixels inside the control (its frame left out) of about that colour.
int PixelsNear(const QImage& image, const QWidget* control, QColor colour) {
    return CountPixels(image, Inside(control->geometry(), 2), Near(colour));
}

// Pixels inside the control tinted towards one channel.
int PixelsTinted(const QImage& image, const QWidget* control, Channel strong) {
    return CountPixels(image, Inside(control->geometry(), 2), Tinted(strong));
}

constexpr Channel kRedChannel = Channel::Red;
constexpr Channel kBlueChannel = Channel::Blue;

QColor Colour(talvenik::Rgb rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

TEST_F(MainWindowTest, TypedNamesShowTheirTextsAndDrawnColours) {
    const struct {
        const char* name;
        SectionId id;
    } cases[] = {{"alice", SectionId::VIRIDIA}, {"Alice", SectionId::YELLOWBOZE}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dlg = Open();
        Type(*dlg, QString::fromLatin1(c.name));
        EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("5"));
        EXPECT_EQ(S(dlg->itemText(kSectionIdDisplay)), std::string(talvenik::SectionIdName(c.id)));
        ExpectPanelFor(*dlg, QByteArray(c.name));

        const QImage image = dlg->grab().toImage();
        const talvenik::SectionIdProfile& profile = talvenik::GetSectionIdProfile(c.id);
        EXPECT_GT(PixelsNear(image, dlg->item(kSectionIdDisplay), Colour(profile.nameColour)), 0);
        if (c.id == SectionId::VIRIDIA) {
            // Shot ("11") is high, Slicer ("1") is low.
            EXPECT_EQ(dlg->itemText(Cell(WeaponClass::Shot)), QStringLiteral("11"));
            EXPECT_EQ(dlg->itemText(Cell(WeaponClass::Slicer)), QStringLiteral("1"));
            EXPECT_GT(PixelsTinted(image, dlg->item(Cell(WeaponClass::Shot)), kRedChannel), 0);
            EXPECT_EQ(PixelsTinted(image, dlg->item(Cell(WeaponClass::Shot)), kBlueChannel), 0);
            EXPECT_GT(PixelsTinted(image, dlg->item(Cell(WeaponClass::Slicer)), kBlueChannel), 0);
            EXPECT_EQ(PixelsTinted(image, dlg->item(Cell(WeaponClass::Slicer)), kRedChannel), 0);
        } else {
            EXPECT_EQ(Colour(profile.nameColour), QColor(255, 255, 0));
            for (int id : {Cell(WeaponClass::Slicer), Cell(WeaponClass::Shot)}) {
                EXPECT_GT(PixelsNear(image, dlg->item(id), kBlack), 0) << id;
                EXPECT_EQ(PixelsTinted(image, dlg->item(id), kRedChannel), 0) << id;
                EXPECT_EQ(PixelsTinted(image, dlg->item(id), kBlueChannel), 0) << id;
            }
        }
        // Saber, Handgun and Cane keep the default colour.
        for (int id :
             {Cell(WeaponClass::Saber), Cell(WeaponClass::Handgun), Cell(WeaponClass::Cane)}) {
            const auto* label = dlg->itemAs<talvenik::StaticText>(id);
            EXPECT_EQ(label->currentTextColour(), label->palette().color(QPalette::WindowText));
        }
    }
}

TEST_F(MainWindowTest, ChangingTheIdRecoloursRatiosWhoseTextsStay) {
    const auto dlg = Open();
    Type(*dlg, QStringLiteral("alice"));
    const auto* shot = dlg->itemAs<talvenik::StaticText>(Cell(WeaponClass::Shot));
    EXPECT_EQ(shot->currentTextColour(), kRed);
    // Same letters, another ID: every ratio is drawn again in its new colour.
    NameField(*dlg)->setCursorPosition(0);
    QTest::keyClick(NameField(*dlg), Qt::Key_Delete);
    Type(*dlg, QStringLiteral("A"));
    ASSERT_EQ(dlg->itemText(kNameField), QStringLiteral("Alice"));
    const QImage image = dlg->grab().toImage();
    EXPECT_EQ(PixelsTinted(image, shot, kRedChannel), 0);
    EXPECT_GT(PixelsNear(image, shot, kBlack), 0);
}

// A rewrite that leaves the rare item list's text as it was repaints neither
// its text nor its scroll bar: nothing about them changed.
TEST_F(MainWindowTest, AnUnchangedListIsNotRepaintedNorItsScrollBar) {
    const auto dlg = Open();
    Type(*dlg, QStringLiteral("12"));
    auto* list = dlg->itemAs<QAbstractScrollArea>(kRareItemsField);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    QTest::qWait(50);
    PaintCount text(list->viewport());
    PaintCount bar(list->verticalScrollBar());
    // Digits do not turn: every result gets the text it shows.
    Click(*dlg, kCaseToggleButton);
    QTest::qWait(50);
    ASSERT_EQ(dlg->itemText(kNameField), QStringLiteral("12"));
    EXPECT_EQ(text.paints, 0);
    EXPECT_EQ(bar.paints, 0);

    // A new name repaints the list's text.
    Type(*dlg, QStringLiteral("a"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return text.paints > 0; }, 2000));
}

// Once on the screen, the window lays out every text its results can show
// before anyone types, so that no key waits for a text shown the first time.
TEST_F(MainWindowTest, EveryResultTextIsLaidOutOnceTheWindowIsShown) {
    std::vector<std::pair<int, QString>> texts;
    for (std::size_t length = 0; length <= talvenik::kNameFieldByteLimit; ++length)
        texts.emplace_back(kNameSizeDisplay, QString::number(length));
    std::vector<std::optional<SectionId>> states = {std::nullopt};
    for (int d = 0; d < talvenik::kSectionIdCount; ++d)
        states.push_back(talvenik::SectionIdFromDigit(d));
    for (const std::optional<SectionId> id : states) {
        // The list is an edit, and an empty static has nothing to lay out.
        for (const talvenik::ControlText& shown : talvenik::ResultPanel::TextsFor(id)) {
            if (shown.control != kRareItemsField && !shown.text.empty())
                texts.emplace_back(shown.control,
                                   QString::fromUtf8(shown.text.data(),
                                                     static_cast<qsizetype>(shown.text.size())));
        }
    }
    const auto dlg = Open();
    for (const auto& [control, text] : texts) {
        const auto* label = dlg->itemAs<talvenik::StaticText>(control);
        ASSERT_NE(label, nullptr) << control;
        EXPECT_TRUE(label->holdsLayoutFor(text)) << "control " << control << ": " << S(text);
    }
}

// A key repaints the controls it changed and nothing behind them: the name
// field and the list's scroll bar cover themselves, so neither the window's
// skin nor the frame round the list is drawn again.
TEST_F(MainWindowTest, AKeyRepaintsNothingBehindTheControlsItChanged) {
    const auto dlg = Open();
    auto* list = dlg->itemAs<QAbstractScrollArea>(kRareItemsField);
    ASSERT_NE(list, nullptr);
    talvenik::GroupFrame* listFrame = nullptr;
    for (auto* group : dlg->findChildren<talvenik::GroupFrame*>())
        if (group->geometry().contains(list->geometry()))
            listFrame = group;
    ASSERT_NE(listFrame, nullptr);
    QTest::qWait(50);
    PaintCount window(dlg.get());
    PaintCount frame(listFrame);
    PaintCount field(NameField(*dlg));
    PaintCount bar(list->verticalScrollBar());
    // Until the list's length, and with it its scroll bar, has changed.
    for (const QChar c : QStringLiteral("abcdefghijkl")) {
        Type(*dlg, QString(c));
        QTest::qWait(20);
        if (bar.paints > 0)
            break;
    }
    ASSERT_GT(bar.paints, 0);
    EXPECT_GT(field.paints, 0);
    EXPECT_EQ(window.paints, 0);
    EXPECT_EQ(frame.paints, 0);
}

TEST_F(MainWindowTest, ClearingTheFieldResetsEveryResult) {
    const auto dlg = Open();
    Type(*dlg, QStringLiteral("Alice"));
    ASSERT_EQ(dlg->itemText(kSectionIdDisplay), QStringLiteral("YELLOWBOZE"));
    ASSERT_FALSE(dlg->itemText(kRareItemsField).isEmpty());
    Clear(*dlg);
    EXPECT_EQ(dlg->itemText(kNameField), QString());
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("0"));
    for (int id : {kSectionIdDisplay, kAppraisalBonusDisplay, Cell(WeaponClass::Saber),
                   Cell(WeaponClass::Slicer), Cell(WeaponClass::Shot), Cell(WeaponClass::Wand)})
        EXPECT_EQ(dlg->itemText(id), QStringLiteral("-")) << id;
    EXPECT_EQ(dlg->itemText(kRemarkDisplay), QString());
    EXPECT_EQ(dlg->itemText(kRareItemsField), QString());
    EXPECT_EQ(dlg->itemAs<talvenik::StaticText>(kSectionIdDisplay)->currentTextColour(), kBlack);
    EXPECT_EQ(dlg->itemAs<talvenik::StaticText>(Cell(WeaponClass::Shot))->currentTextColour(),
              kBlack);
    EXPECT_EQ(dlg->SectionIdTooltip(), QString());
}

TEST_F(MainWindowTest, DoubleByteNamesCountBytes) {
    const auto dlg = Open();
    Type(*dlg, U("ア"));
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("2"));
    Type(*dlg, U("ｱ")); // half-width katakana is one byte
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("3"));
    ExpectPanelFor(*dlg, *talvenik::ToCp932(U("アｱ")));
}

// ---------------------------------------------------------------------------
// The 12-byte limit

TEST_F(MainWindowTest, TypingStopsAtTwelveBytesAndNeverSplitsACharacter) {
    const auto dlg = Open();
    Type(*dlg, U("アイウエオカキ"));
    EXPECT_EQ(dlg->itemText(kNameField), U("アイウエオカ"));
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("12"));
    Type(*dlg, QStringLiteral("x"));
    EXPECT_EQ(dlg->itemText(kNameField), U("アイウエオカ"));

    Clear(*dlg);
    Type(*dlg, QStringLiteral("abcdefghijk"));
    Type(*dlg, U("ア")); // would need bytes 12 and 13
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("abcdefghijk"));
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("11"));
    Type(*dlg, QStringLiteral("z"));
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("abcdefghijkz"));
    ExpectPanelFor(*dlg, "abcdefghijkz");
}

TEST_F(MainWindowTest, PasteAndInputMethodAreHeldToTheSameLimit) {
    const auto dlg = Open();
    ByteLimitedLineEdit* field = NameField(*dlg);

    QApplication::clipboard()->setText(U("アイウエオカキク"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg->itemText(kNameField), U("アイウエオカ"));
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("12"));

    Clear(*dlg);
    QApplication::clipboard()->setText(U("abcdefghijkアb"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("abcdefghijk"));

    // A character that CP932 cannot hold is refused; the field stays.
    Clear(*dlg);
    Type(*dlg, QStringLiteral("ab"));
    QApplication::clipboard()->setText(U("c한d"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("ab"));
    Type(*dlg, U("한"));
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("ab"));
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("2"));

    // The input method's committed text.
    Clear(*dlg);
    QInputMethodEvent commit;
    commit.setCommitString(U("かなかなかなか"));
    QApplication::sendEvent(field, &commit);
    EXPECT_EQ(dlg->itemText(kNameField), U("かなかなかな"));
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("12"));
    ExpectPanelFor(*dlg, *talvenik::ToCp932(U("かなかなかな")));
}

// Text that comes with a line end (a name copied with it, say) keeps what
// stood before the first break, however it reaches the field, and the name
// saved on closing is exactly the one shown.
TEST_F(MainWindowTest, TextWithALineBreakKeepsItsFirstLineAndIsSavedAsShown) {
    const struct {
        const char* label;
        QString brk;
    } breaks[] = {
        {"LF", QStringLiteral("\n")},
        {"CR", QStringLiteral("\r")},
        {"CR LF", QStringLiteral("\r\n")},
        {"VT", QStringLiteral("\v")},
        {"FF", QStringLiteral("\f")},
        {"NEL", QString(QChar(0x85))},
        {"line separator", QString(QChar(0x2028))},
        {"paragraph separator", QString(QChar(0x2029))},
        {"NUL", QString(QChar(0))},
    };
    const struct {
        const char* label;
        std::function<void(CSectionIdDlg&, const QString&)> bring;
    } ways[] = {
        {"paste",
         [](CSectionIdDlg& d, const QString& text) {
             QApplication::clipboard()->setText(text);
             QTest::keyClick(NameField(d), Qt::Key_V, Qt::ControlModifier);
         }},
        {"drop",
         [](CSectionIdDlg& d, const QString& text) {
             // Entered, then dropped at the end of the text, as a drag
             // from another program arrives.
             QMimeData data;
             data.setText(text);
             ByteLimitedLineEdit* field = NameField(d);
             const QPoint at(field->width() - 2, field->height() / 2);
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(field, &enter);
             ASSERT_TRUE(enter.isAccepted());
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(field, &drop);
             ASSERT_TRUE(drop.isAccepted());
         }},
        {"input method",
         [](CSectionIdDlg& d, const QString& text) {
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QApplication::sendEvent(NameField(d), &commit);
         }},
        {"program text",
         [](CSectionIdDlg& d, const QString& text) {
             d.setItemText(kNameField, NameField(d)->text() + text);
         }},
    };
    for (const auto& way : ways) {
        for (const auto& brk : breaks) {
            for (const QString& after : {QString(), QStringLiteral("Bob")}) {
                SCOPED_TRACE(std::string(way.label) + ", " + brk.label + ", then [" + S(after) +
                             "]");
                WriteIni("[TALVENIK]\r\nNAME=Old\r\n");
                const auto dlg = Open();
                Clear(*dlg);
                Type(*dlg, QStringLiteral("A"));
                way.bring(*dlg, QStringLiteral("lice") + brk.brk + after);
                EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("Alice"));
                EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("5"));
                ExpectPanelFor(*dlg, "Alice");
                // The field goes on taking text after what it kept.
                Type(*dlg, QStringLiteral("s"));
                dlg->close();
                EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=Alices\r\n");
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The case toggle

// The case toggle's rules are the name field's (name_field_test); these are
// the window's part: the direction kept between presses, whatever is typed
// or when there is nothing to turn, and the field written back every time,
// so that the panel follows.
TEST_F(MainWindowTest, CaseToggleUpperThenLowerAndTypingDoesNotTurnIt) {
    const auto dlg = Open();
    // Presses on an empty field reset the panel and keep the direction.
    Click(*dlg, kCaseToggleButton);
    Click(*dlg, kCaseToggleButton);
    EXPECT_EQ(dlg->itemText(kNameField), QString());
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("0"));
    EXPECT_EQ(dlg->itemText(kSectionIdDisplay), QStringLiteral("-"));

    Type(*dlg, QStringLiteral("alice"));
    Click(*dlg, kCaseToggleButton);
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("ALICE"));
    ExpectPanelFor(*dlg, "ALICE");
    Click(*dlg, kCaseToggleButton);
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("alice"));
    ExpectPanelFor(*dlg, "alice");

    // Typing between presses leaves the direction alone.
    Click(*dlg, kCaseToggleButton);
    ASSERT_EQ(dlg->itemText(kNameField), QStringLiteral("ALICE"));
    Type(*dlg, QStringLiteral("b"));
    Click(*dlg, kCaseToggleButton);
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("aliceb"));
    ExpectPanelFor(*dlg, "aliceb");

    // Only ASCII letters change, so the length in bytes stays.
    Clear(*dlg);
    Type(*dlg, U("ａｂｱxア"));
    Click(*dlg, kCaseToggleButton);
    EXPECT_EQ(dlg->itemText(kNameField), U("ａｂｱXア"));
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("8"));
    ExpectPanelFor(*dlg, *talvenik::ToCp932(U("ａｂｱXア")));
}

TEST_F(MainWindowTest, CaseToggleRewritesEvenAnUnchangedName) {
    const auto dlg = Open();
    Type(*dlg, QStringLiteral("12"));
    // A result text tampered with is put right by the rewrite.
    dlg->setItemText(kSectionIdDisplay, QStringLiteral("stale"));
    Click(*dlg, kCaseToggleButton);
    EXPECT_EQ(S(dlg->itemText(kSectionIdDisplay)),
              std::string(talvenik::SectionIdName(talvenik::DeriveSectionId("12"))));
    ExpectPanelFor(*dlg, "12");
    // Digits are not turned, but the press turned the direction: now lower.
    Type(*dlg, QStringLiteral("Ab"));
    Click(*dlg, kCaseToggleButton);
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("12ab"));
    Click(*dlg, kCaseToggleButton);
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("12AB"));

    // An empty field is written back too: the panel is reset once more.
    Clear(*dlg);
    dlg->setItemText(kSectionIdDisplay, QStringLiteral("stale"));
    Click(*dlg, kCaseToggleButton);
    EXPECT_EQ(dlg->itemText(kSectionIdDisplay), QStringLiteral("-"));
    EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// Enter and Escape

TEST_F(MainWindowTest, EnterAndEscapeNeitherCloseNorPress) {
    WriteIni("[TALVENIK]\r\nNAME=Bob\r\n");
    const auto dlg = Open();
    ModalWatcher watcher(dlg.get());

    for (int id : {kNameField, kDataSheetButton, kCaseToggleButton, kExitButton, kRareItemsField}) {
        QWidget* target = dlg->item(id);
        target->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(target, key);
            QTest::keyClick(target, key, Qt::ShiftModifier);
        }
        QTest::qWait(20);
        EXPECT_TRUE(dlg->isVisible()) << id;
    }
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    QTest::qWait(50);

    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_THAT(watcher.seen, IsEmpty());
    EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("Bob")); // the case toggle was not pressed
    // Nothing was saved: the window did not close.
    EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=Bob\r\n");
}

// ---------------------------------------------------------------------------
// Restoring and saving the name

TEST_F(MainWindowTest, StoredNameIsRestoredWholeCharactersOnly) {
    const struct {
        const char* label;
        QByteArray stored;
        QString field;
    } cases[] = {
        {"plain", "Alice", QStringLiteral("Alice")},
        {"fifteen bytes cut to twelve", "ABCDEFGHIJKLMNO", QStringLiteral("ABCDEFGHIJKL")},
        {"exactly twelve", *talvenik::ToCp932(U("アイウエオカ")), U("アイウエオカ")},
        // The twelfth byte would be the first half of ア: cut before it.
        {"half a character cut off", *talvenik::ToCp932(U("abcdefghijkア")),
         QStringLiteral("abcdefghijk")},
        {"half character after six wide", *talvenik::ToCp932(U("aアイウエオカ")), U("aアイウエオ")},
        // Bytes that start no CP932 character are left out.
        {"no CP932 at all", QByteArray("\xFF\xFF\xFF"), QString()},
        {"broken lead byte",
         QByteArray("ab\x81\x20"
                    "cd"),
         QStringLiteral("ab cd")},
        {"stray bytes",
         QByteArray("\xA0"
                    "Bo\xFD"
                    "b"),
         QStringLiteral("Bob")},
        {"empty value", QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteIni("[TALVENIK]\r\nNAME=" + c.stored + "\r\n");
        const auto dlg = Open();
        EXPECT_EQ(dlg->itemText(kNameField), c.field);
        const QByteArray bytes = *talvenik::ToCp932(c.field);
        EXPECT_LE(bytes.size(), 12);
        EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QString::number(bytes.size()));
        ExpectPanelFor(*dlg, bytes);
    }
}

// A stored value ends at its first NUL, and a lone CR inside it ends the
// line the field shows: either way the window shows what it saves, and an
// edit of the name is saved.
TEST_F(MainWindowTest, StoredNameWithNulOrLineBreakShowsWhatItSaves) {
    const struct {
        const char* label;
        QByteArray stored;
        QString field;
    } cases[] = {
        {"NUL inside", QByteArray("Al\0ice", 6), QStringLiteral("Al")},
        {"NUL first", QByteArray("\0Alice", 6), QString()},
        {"NUL after a lead byte", QByteArray("Al\x83\0A", 5), QStringLiteral("Al")},
        {"lone CR inside", QByteArray("Al\rice"), QStringLiteral("Al")},
        {"form feed inside", QByteArray("Al\fice"), QStringLiteral("Al")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteIni("[TALVENIK]\r\nNAME=" + c.stored + "\r\nTIMERLOOP=1\r\n");
        const auto dlg = Open();
        EXPECT_EQ(dlg->itemText(kNameField), c.field);
        ExpectPanelFor(*dlg, c.field.toLatin1());
        // The window starts with the name selected, as a dialog's first
        // field is: the edit goes after it.
        QTest::keyClick(NameField(*dlg), Qt::Key_End);
        Type(*dlg, QStringLiteral("x"));
        dlg->close();
        EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=" + c.field.toLatin1() + "x\r\nTIMERLOOP=1\r\n");
    }
}

TEST_F(MainWindowTest, FirstStartCreatesAnEmptySettingsFile) {
    ASSERT_FALSE(QFileInfo::exists(Path("TALVENIK.INI")));
    const auto dlg = Open();
    EXPECT_TRUE(QFileInfo(Path("TALVENIK.INI")).isFile());
    EXPECT_EQ(Ini(), QByteArray());
    EXPECT_EQ(dlg->itemText(kNameField), QString());
    EXPECT_EQ(dlg->itemText(kSectionIdDisplay), QStringLiteral("-"));
}

// The window keeps the name in the settings it is handed, wherever its
// current folder is and whatever settings file lies there.
TEST_F(MainWindowTest, TheNameStaysInTheSettingsItIsHanded) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString otherIni = elsewhere.filePath("TALVENIK.INI");
    ASSERT_TRUE(WriteBytes(otherIni, "[TALVENIK]\r\nNAME=Other\r\n"));
    CurrentFolder current;
    ASSERT_TRUE(current.Enter(elsewhere.path()));

    // The first start is the settings' folder's, not the current one's.
    {
        const auto dlg = Open();
        EXPECT_TRUE(QFileInfo(Path("TALVENIK.INI")).isFile());
        EXPECT_EQ(Ini(), QByteArray());
        EXPECT_EQ(dlg->itemText(kNameField), QString());
        Type(*dlg, QStringLiteral("Mine"));
        dlg->close();
    }
    EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=Mine\r\n");
    {
        const auto dlg = Open();
        EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("Mine"));
    }
    EXPECT_EQ(ReadBytes(otherIni), "[TALVENIK]\r\nNAME=Other\r\n");
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"TALVENIK.INI"});
}

TEST_F(MainWindowTest, AnEmptySettingsFileStaysAndGivesAnEmptyName) {
    WriteIni({});
    const auto dlg = Open();
    EXPECT_EQ(dlg->itemText(kNameField), QString());
    EXPECT_EQ(Ini(), QByteArray());
}

TEST_F(MainWindowTest, EveryWayOfClosingSavesTheNameBeforeTheRunEnds) {
    const struct {
        const char* label;
        std::function<void(CSectionIdDlg&)> close;
    } ways[] = {
        {"close box", [](CSectionIdDlg& d) { d.close(); }},
        {"exit button", [](CSectionIdDlg& d) { Click(d, kExitButton); }},
        {"window system close request",
         [](CSectionIdDlg& d) {
             QCloseEvent event;
             QApplication::sendEvent(&d, &event);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.label);
        WriteIni("[TALVENIK]\r\nNAME=Old\r\nTIMERLOOP=1\r\n");
        CSectionIdDlg dlg(m_settings, m_notification);
        QByteArray duringRun;
        bool stillRunning = false;
        QTimer::singleShot(0, &dlg, [&] {
            Clear(dlg);
            Type(dlg, U("ｱlice"));
            way.close(dlg);
            // Saved by the time the close request returns, inside the run.
            duringRun = Ini();
            stillRunning = true;
        });
        dlg.exec();
        EXPECT_TRUE(stillRunning);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        const QByteArray expected = "[TALVENIK]\r\nNAME=\xB1lice\r\nTIMERLOOP=1\r\n";
        EXPECT_EQ(duringRun, expected);
        EXPECT_EQ(Ini(), expected);
    }
}

TEST_F(MainWindowTest, AnEmptyNameIsSavedToo) {
    WriteIni("[TALVENIK]\r\nNAME=Old\r\n");
    const auto dlg = Open();
    ASSERT_EQ(dlg->itemText(kNameField), QStringLiteral("Old"));
    Clear(*dlg);
    dlg->close();
    EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=\r\n");
}

TEST_F(MainWindowTest, NameSurvivesARestartIncludingTheCut) {
    // A first start in an empty folder, a name typed, the window closed.
    {
        const auto dlg = Open();
        Type(*dlg, U("ﾁｮｺアイス"));
        Click(*dlg, kExitButton);
        ASSERT_FALSE(dlg->isVisible());
    }
    EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=" + *talvenik::ToCp932(U("ﾁｮｺアイス")) + "\r\n");
    {
        const auto dlg = Open();
        EXPECT_EQ(dlg->itemText(kNameField), U("ﾁｮｺアイス"));
        EXPECT_EQ(dlg->itemText(kNameSizeDisplay), QStringLiteral("9"));
        dlg->close();
    }
    // A longer name than the field holds, stored by hand: cut, then saved cut.
    WriteIni("[TALVENIK]\r\nNAME=" + *talvenik::ToCp932(U("abcdefghijkアイ")) + "\r\n");
    {
        const auto dlg = Open();
        EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("abcdefghijk"));
        dlg->close();
    }
    EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=abcdefghijk\r\n");
}

TEST_F(MainWindowTest, TheProgramCreatesTheSettingsFileAtItsFirstStart) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime.path()); // a single-instance guard of its own
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(m_folder.path());
    program.setProgram(QStringLiteral(TALVENIK_PROGRAM));
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(Path("TALVENIK.INI")); }, 60000));
    EXPECT_EQ(Ini(), QByteArray());
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(5000);
}

// TALVENIK.INI as a symbolic link that leads nowhere stands for the file it
// names: the first start creates that file, closing saves the name in it,
// and the link stays a link.
TEST_F(MainWindowTest, ALinkThatLeadsNowhereGetsItsFileAndStaysALink) {
    const struct {
        const char* label;
        std::vector<std::pair<QString, QString>> links; // name, target
        QString file;                                   // where the bytes end up
    } cases[] = {
        {"plain", {{"TALVENIK.INI", "real.ini"}}, "real.ini"},
        {"into a folder", {{"TALVENIK.INI", "sub/real.ini"}}, "sub/real.ini"},
        {"a chain",
         {{"TALVENIK.INI", "one"}, {"one", "sub/two"}, {"sub/two", "real.ini"}},
         "sub/real.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* name : {"TALVENIK.INI", "one", "real.ini"})
            QFile::remove(Path(name));
        QDir(Path("sub")).removeRecursively();
        ASSERT_TRUE(QDir(m_folder.path()).mkdir("sub"));
        for (const auto& [name, target] : c.links)
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                                QFile::encodeName(Path(name)).constData()),
                      0);
        {
            const auto dlg = Open();
            EXPECT_TRUE(QFileInfo(Path(c.file)).isFile());
            EXPECT_EQ(ReadBytes(Path(c.file)), QByteArray());
            EXPECT_EQ(dlg->itemText(kNameField), QString());
            Type(*dlg, QStringLiteral("Alice"));
            dlg->close();
        }
        EXPECT_EQ(ReadBytes(Path(c.file)), "[TALVENIK]\r\nNAME=Alice\r\n");
        for (const auto& [name, target] : c.links) {
            char raw[256] = {};
            EXPECT_EQ(::readlink(QFile::encodeName(Path(name)).constData(), raw, sizeof raw - 1),
                      target.size())
                << S(name);
            EXPECT_EQ(QString::fromLatin1(raw), target);
        }
        {
            const auto dlg = Open();
            EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("Alice"));
        }
    }
}

// A file past 16 MiB is no settings file: nothing is read from it, the user
// is told once before the window shows, and closing writes nothing over it.
TEST_F(MainWindowTest, ATooLargeSettingsFileIsToldOnceAndNeverRewritten) {
    const QByteArray start = "[TALVENIK]\r\nNAME=Alice\r\n";
    const struct {
        const char* label;
        qint64 size;
        bool tooLarge;
    } cases[] = {
        {"one GiB, sparse", qint64{1} << 30, true},
        {"a byte past 16 MiB", (qint64{16} << 20) + 1, true},
        {"exactly 16 MiB", qint64{16} << 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteIni(start);
        QFile ini(Path("TALVENIK.INI"));
        ASSERT_TRUE(ini.resize(c.size));
        const QDateTime modified = QFileInfo(ini).lastModified();

        QStringList seen;
        {
            const auto dlg = std::make_unique<CSectionIdDlg>(m_settings, m_notification);
            const ModalWatcher watcher(dlg.get());
            dlg->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
            seen = watcher.seen;
            EXPECT_EQ(dlg->itemText(kNameField), c.tooLarge ? QString() : QStringLiteral("Alice"));
            QTest::keyClick(NameField(*dlg), Qt::Key_End);
            Type(*dlg, QStringLiteral("Bob"));
            dlg->close();
        }
        if (c.tooLarge) {
            EXPECT_EQ(seen, QStringList{U("box|TALVENIK|TALVENIK.INI が大きすぎます。\n"
                                          "読み込まず、設定も保存しません。|OK")});
            EXPECT_EQ(QFileInfo(ini).size(), c.size);
            EXPECT_EQ(QFileInfo(ini).lastModified(), modified);
            ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
            EXPECT_EQ(ini.read(start.size()), start);
            ini.close();
        } else {
            EXPECT_THAT(seen, IsEmpty());
            ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
            EXPECT_EQ(ini.read(32), "[TALVENIK]\r\nNAME=AliceBob\r\n" + QByteArray(5, '\0'));
            ini.close();
        }
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"TALVENIK.INI"});
    }
}

// ---------------------------------------------------------------------------
// The right-click menu

// Once the right-click menu is up, records where and what it shows, then picks `command`.
struct MenuPicker {
    QPoint shownAt;
    QStringList items;
    bool shown = false;

    void PickWhenShown(int command) {
        QTimer::singleShot(0, qApp, [this, command] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shown = true;
            shownAt = menu->pos();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                items << (action->isSeparator() ? QStringLiteral("-")
                                                : QStringLiteral("%1 %2")
                                                      .arg(action->data().toInt())
                                                      .arg(action->text()));
                if (!action->isSeparator() && action->data().toInt() == command)
                    chosen = action;
            }
            if (!chosen) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        });
    }
};

TEST_F(MainWindowTest, RightClickOpensTheMenuAtThePointer) {
    const auto dlg = Open();
    MenuPicker picker;
    picker.PickWhenShown(0);
    const QPoint at(20, 12); // the window's own surface, above every control
    QTest::mouseClick(dlg.get(), Qt::RightButton, {}, at);
    ASSERT_TRUE(picker.shown);
    EXPECT_EQ(picker.shownAt, dlg->mapToGlobal(at));
    const auto item = [](int command, const char* text) {
        return QStringLiteral("%1 %2").arg(command).arg(U(text));
    };
    EXPECT_THAT(picker.items, ElementsAre(item(kDataSheetButton, "データシート"),
                                          item(kMagFeedButton, "マグエサ起動"),
                                          item(kElementListButton, "エレメント一覧表示"),
                                          item(kCompanionButton, "オストラベル"),
                                          item(kAboutButton, "アプリケーション情報"),
                                          item(kHelpButton, "ヘルプ（html）"), QStringLiteral("-"),
                                          item(kExitButton, "終了")));
    EXPECT_TRUE(dlg->isVisible());

    // A right click on a button is the button's, not the window's.
    MenuPicker none;
    QTest::mouseClick(dlg->item(kDataSheetButton), Qt::RightButton);
    QTest::qWait(20);
    EXPECT_FALSE(none.shown);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MainWindowInFolderTest, MenuItemsRunTheirCommands) {
    WriteIni("[TALVENIK]\r\nNAME=Zed\r\n");
    const auto dlg = Open();
    ModalWatcher watcher(dlg.get());

    MenuPicker about;
    about.PickWhenShown(kAboutButton);
    QTest::mouseClick(dlg.get(), Qt::RightButton, {}, QPoint(30, 15));
    ASSERT_TRUE(watcher.WaitForAny());
    EXPECT_THAT(watcher.seen, ElementsAre(QStringLiteral("dialog|%1|application modal")
                                              .arg(talvenik::res::about_dialog::kTemplateId)));

    watcher.seen.clear();
    MenuPicker companion;
    companion.PickWhenShown(kCompanionButton);
    QTest::mouseClick(dlg.get(), Qt::RightButton, {}, QPoint(30, 15));
    ASSERT_TRUE(watcher.WaitForAny());
    EXPECT_THAT(
        watcher.seen,
        ElementsAre(U("box|TALVENIK|オストラベルが見当たりません。起動に失敗しました。|OK")));

    MenuPicker exit;
    exit.PickWhenShown(kExitButton);
    Type(*dlg, QStringLiteral("a"));
    QTest::mouseClick(dlg.get(), Qt::RightButton, {}, QPoint(30, 15));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }, 30000));
    EXPECT_EQ(Ini(), "[TALVENIK]\r\nNAME=Zeda\r\n");
}

// ---------------------------------------------------------------------------
// The other dialogs

TEST_F(MainWindowInFolderTest, ButtonsOpenAFreshModalDialogEachTime) {
    const auto dlg = Open();
    ModalWatcher watcher(dlg.get());
    const struct {
        int command;
        int templateId;
    } cases[] = {
        {kDataSheetButton, talvenik::res::data_sheet_dialog::kTemplateId},
        {kElementListButton, talvenik::res::element_list_dialog::kTemplateId},
        {kMagFeedButton, talvenik::res::mag_feed_dialog::kTemplateId},
        {kAboutButton, talvenik::res::about_dialog::kTemplateId},
    };
    for (const auto& c : cases) {
        for (int time = 0; time < 2; ++time) {
            watcher.seen.clear();
            Click(*dlg, c.command);
            EXPECT_THAT(
                watcher.seen,
                ElementsAre(QStringLiteral("dialog|%1|application modal").arg(c.templateId)))
                << c.command;
        }
    }
    EXPECT_TRUE(dlg->isVisible());
}

// The timer tells of its alarm through the notification the main window was
// handed, not one of its own: a click on that one brings the timer back.
TEST_F(MainWindowTest, TheTimerItOpensAnswersTheNotificationItWasHanded) {
    const auto dlg = Open();
    bool found = false;
    bool minimized = false;
    bool restored = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* timer = qobject_cast<talvenik::CMagFeedDlg*>(QApplication::activeModalWidget());
        if (!timer || !timer->isVisible())
            return;
        poll.stop();
        found = true;
        timer->showMinimized();
        minimized = timer->isMinimized();
        emit m_notification.activated();
        restored = QTest::qWaitFor([timer] { return !timer->isMinimized(); }, 5000);
        timer->reject();
    });
    poll.start();
    Click(*dlg, kMagFeedButton);
    ASSERT_TRUE(found) << "no timer opened";
    EXPECT_TRUE(minimized);
    EXPECT_TRUE(restored) << "the timer did not answer the main window's notification";
}

// ---------------------------------------------------------------------------
// Launchers

// Only the fake opener's folder is searched for the desktop's opener.
class LauncherTest : public MainWindowInFolderTest {
protected:
    void SetUp() override {
        MainWindowInFolderTest::SetUp();
        ASSERT_TRUE(m_opener.isValid());
    }

    // An opener that ends with this status, as xdg-open does.
    void InstallOpener(int status) { ASSERT_TRUE(m_opener.Install(status)); }

    FakeOpener m_opener;
};

TEST_F(LauncherTest, EachFailureShowsItsOwnMessageAndLeavesTheWindowAsItWas) {
    const struct {
        const char* label;
        int command;
        int opener; // -1: no opener installed
        const char* message;
    } cases[] = {
        {"no help page", kHelpButton, 0, "ヘルプファイルが見つかりません。"},
        {"no companion program", kCompanionButton, 0,
         "オストラベルが見当たりません。起動に失敗しました。"},
        {"no opener for the web page", kWebLinkButton, -1, "WEBブラウザが見つかりません。"},
        {"opener finds no browser", kWebLinkButton, 3, "WEBブラウザが見つかりません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        m_opener.Remove();
        if (c.opener >= 0)
            InstallOpener(c.opener);
        const auto dlg = Open();
        Type(*dlg, QStringLiteral("Alice"));
        ModalWatcher watcher(dlg.get());
        Click(*dlg, c.command);
        EXPECT_THAT(watcher.seen,
                    ElementsAre(QStringLiteral("box|TALVENIK|%1|OK").arg(U(c.message))));
        EXPECT_TRUE(talvenik::EncodeCp932(c.message).ok());
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->itemText(kNameField), QStringLiteral("Alice"));
        ExpectPanelFor(*dlg, "Alice");
    }
}

TEST_F(LauncherTest, SuccessfulLaunchesShowNothing) {
    InstallOpener(0);
    ASSERT_TRUE(WriteBytes(Path("manual.htm"), "<html></html>\n"));
    ASSERT_TRUE(WriteBytes(Path("Ostravel.exe"), "#!/bin/sh\nexit 0\n"));
    ASSERT_TRUE(QFile::setPermissions(Path("Ostravel.exe"), QFile::ReadOwner | QFile::ExeOwner));
    const auto dlg = Open();
    ModalWatcher watcher(dlg.get());
    for (int command : {kHelpButton, kCompanionButton, kWebLinkButton})
        Click(*dlg, command);
    QTest::qWait(50);
    EXPECT_THAT(watcher.seen, IsEmpty());
    EXPECT_TRUE(dlg->isVisible());
}

// Without a help page of its own, the folder the program runs in gets the
// installed one; a help page of its own wins.
TEST_F(LauncherTest, TheInstalledHelpPageOpensWhenTheFolderHasNone) {
    InstallOpener(0);
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString installed = prefix.filePath("share/talvenik");
    ASSERT_TRUE(QDir().mkpath(installed));
    ASSERT_TRUE(WriteBytes(installed + "/manual.htm", "<html>installed</html>\n"));
    struct Restore {
        ~Restore() { talvenik::SetInstalledDataFolder(before); }
        QString before = talvenik::InstalledDataFolder();
    } restore;
    talvenik::SetInstalledDataFolder(installed);

    const auto dlg = Open();
    ModalWatcher watcher(dlg.get());
    Click(*dlg, kHelpButton);
    ASSERT_EQ(m_opener.Calls().size(), 1);
    EXPECT_EQ(m_opener.Calls().last(), QStringList({installed + "/manual.htm"}));
    ASSERT_TRUE(WriteBytes(Path("manual.htm"), "<html>mine</html>\n"));
    Click(*dlg, kHelpButton);
    ASSERT_EQ(m_opener.Calls().size(), 2);
    EXPECT_EQ(m_opener.Calls().last(), QStringList({Path("manual.htm")}));
    EXPECT_THAT(watcher.seen, IsEmpty());
    // Nothing is copied where the program runs.
    EXPECT_FALSE(QFileInfo::exists(Path("about.txt")));
}

// The help page is a document even when it is an executable script: it goes
// to the opener and is never run. Only the companion program is started.
TEST_F(LauncherTest, OnlyTheCompanionProgramIsEverRun) {
    InstallOpener(0);
    const struct {
        int command;
        const char* file;
        bool run;
    } cases[] = {{kHelpButton, "manual.htm", false}, {kCompanionButton, "Ostravel.exe", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString ran = Path("ran");
        QFile::remove(ran);
        // Only the fake opener is on PATH.
        ASSERT_TRUE(WriteExecutable(Path(c.file), "#!/bin/sh\n/usr/bin/touch ran\n"));
        const auto dlg = Open();
        ModalWatcher watcher(dlg.get());
        const qsizetype calls = m_opener.Calls().size();
        Click(*dlg, c.command);
        EXPECT_THAT(watcher.seen, IsEmpty());
        if (c.run) {
            EXPECT_TRUE(QTest::qWaitFor([&ran] { return QFileInfo::exists(ran); }, 60000));
            EXPECT_EQ(m_opener.Calls().size(), calls);
        } else {
            ASSERT_EQ(m_opener.Calls().size(), calls + 1);
            EXPECT_EQ(m_opener.Calls().last(), QStringList({Path(c.file)}));
            EXPECT_FALSE(QFileInfo::exists(ran));
        }
    }
}

// ---------------------------------------------------------------------------
// Skin bands

constexpr QRgb GradientAt(int x, int y) {
    return qRgb(x & 0xFF, y & 0xFF, 0x40);
}

TEST_F(MainWindowInFolderTest, SkinBandsArePaintedAtTheirPlacesOnEveryRepaint) {
    int width = 0;
    QColor background;
    {
        const auto plain = Open();
        width = plain->width();
        background = plain->palette().color(QPalette::Window);
    }

    // Wider than the window and taller than a band; narrower than the window.
    ASSERT_TRUE(bmp_fixture::WriteFile(Path("upskin.bmp"),
                                       bmp_fixture::Build(bmp_fixture::Gradient(width + 40, 45))));
    ASSERT_TRUE(bmp_fixture::WriteFile(Path("lowskin.bmp"),
                                       bmp_fixture::Build(bmp_fixture::Gradient(60, 45))));
    const auto dlg = Open();
    // Only where no control paints over the window's own surface.
    const auto uncovered = [&dlg](QPoint p) {
        for (const QWidget* w : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible() && w->geometry().contains(p))
                return false;
        }
        return true;
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const QImage image = dlg->grab().toImage();
        // Upper band: 30 rows at (0, 0), clipped at the right edge.
        for (const QPoint p :
             {QPoint(0, 0), QPoint(5, 29), QPoint(width - 1, 0), QPoint(width - 1, 29)}) {
            ASSERT_TRUE(uncovered(p));
            EXPECT_EQ(image.pixel(p), GradientAt(p.x(), p.y())) << p.x() << "," << p.y();
        }
        EXPECT_EQ(image.pixelColor(5, 30), background);
        // Lower band: the picture's top 30 rows at (0, 330), as wide as the picture.
        for (const QPoint p : {QPoint(0, 0), QPoint(3, 28), QPoint(59, 28), QPoint(30, 20)}) {
            const QPoint at = p + QPoint(0, 330);
            if (!uncovered(at))
                continue;
            EXPECT_EQ(image.pixel(at), GradientAt(p.x(), p.y())) << p.x() << "," << p.y();
        }
        EXPECT_EQ(image.pixelColor(60, 358), background);
        // The band reaches the window's bottom edge; its last row, 359, is cut off.
        EXPECT_EQ(image.height(), 359);
        EXPECT_EQ(image.pixelColor(3, 329), background);
        // Covered and uncovered: painted again.
        dlg->hide();
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
}

TEST_F(MainWindowInFolderTest, MissingOrBrokenSkinsLeaveTheBackground) {
    ASSERT_TRUE(bmp_fixture::WriteFile(Path("upskin.bmp"), "not a bitmap at all"));
    const auto dlg = Open();
    const QColor background = dlg->palette().color(QPalette::Window);
    const QImage image = dlg->grab().toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(100, 20), QPoint(0, 330), QPoint(100, 350)})
        EXPECT_EQ(image.pixelColor(p), background) << p.x() << "," << p.y();
}

TEST_F(MainWindowInFolderTest, SkinsAreReadOnceWhenTheWindowStarts) {
    ASSERT_TRUE(bmp_fixture::WriteFile(Path("upskin.bmp"),
                                       bmp_fixture::Build(bmp_fixture::Gradient(50, 30))));
    const auto dlg = Open();
    ASSERT_TRUE(QFile::remove(Path("upskin.bmp")));
    dlg->update();
    const QImage image = dlg->grab().toImage();
    EXPECT_EQ(image.pixel(10, 10), GradientAt(10, 10));
}

// ---------------------------------------------------------------------------
// The section ID field's tooltip

TEST_F(MainWindowTest, SectionIdTooltipExplainsAndPlansTheCurrentName) {
    const auto dlg = Open();
    EXPECT_EQ(dlg->SectionIdTooltip(), QString());

    Type(*dlg, QStringLiteral("Alic"));
    const QString before = dlg->SectionIdTooltip();
    Type(*dlg, QStringLiteral("e"));
    const QString tip = dlg->SectionIdTooltip();
    EXPECT_NE(tip, before);
    // A=5 l=8 i=5 c=9 e=1: 28, so YELLOWBOZE.
    EXPECT_THAT(S(tip), HasSubstr("A=5 + l=8 + i=5 + c=9 + e=1 = 28"));
    EXPECT_THAT(S(tip), HasSubstr("<b>YELLOWBOZE</b>"));

    // One suggestion for each other ID: the most preferred one.
    const std::vector<talvenik::NameSuggestion> plan = talvenik::PlanName("Alice");
    int ids = 0;
    for (int digit = 0; digit < 10; ++digit) {
        const SectionId id = static_cast<SectionId>(digit);
        const std::string name(talvenik::SectionIdName(id));
        const auto first = std::find_if(plan.begin(), plan.end(),
                                        [id](const auto& s) { return s.sectionId == id; });
        if (id == SectionId::YELLOWBOZE) {
            EXPECT_EQ(first, plan.end());
            EXPECT_THAT(S(tip), ::testing::Not(HasSubstr(">" + name + "</td>")));
            continue;
        }
        ASSERT_NE(first, plan.end()) << name;
        EXPECT_EQ(talvenik::DeriveSectionId(first->name), id);
        EXPECT_THAT(
            S(tip),
            HasSubstr(
                ">" + name + "</td><td style=\"padding-right:8px; white-space:pre\">" +
                S(talvenik::FromCp932(QByteArray::fromStdString(first->name)).toHtmlEscaped()) +
                "</td>"));
        ++ids;
    }
    EXPECT_EQ(ids, 9);
    EXPECT_EQ(tip.count(QStringLiteral("<tr>")), 9);

    Clear(*dlg);
    EXPECT_EQ(dlg->SectionIdTooltip(), QString());
}

TEST_F(MainWindowTest, SectionIdTooltipEscapesTheNameAndShowsOverTheField) {
    const auto dlg = Open();
    QWidget* field = dlg->item(kSectionIdDisplay);
    Type(*dlg, QStringLiteral("<b>&"));
    EXPECT_THAT(S(dlg->SectionIdTooltip()), HasSubstr("「&lt;b&gt;&amp;」"));

    // Placeholder-like names are shown as typed, not filled with the sum.
    Clear(*dlg);
    Type(*dlg, QStringLiteral("%3%4"));
    EXPECT_THAT(S(dlg->SectionIdTooltip()), HasSubstr("「%3%4」"));

    // The field lets the mouse through; the window shows the field's tooltip.
    const QPoint inside = field->geometry().center();
    QHelpEvent over(QEvent::ToolTip, inside, dlg->mapToGlobal(inside));
    QElapsedTimer sinceShown;
    sinceShown.start();
    QApplication::sendEvent(dlg.get(), &over);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 10000));
    EXPECT_EQ(QToolTip::text(), dlg->SectionIdTooltip());

    // It follows the name while it is shown, and goes with an empty name.
    Type(*dlg, QStringLiteral("x"));
    EXPECT_EQ(QToolTip::text(), dlg->SectionIdTooltip());
    Clear(*dlg);
    EXPECT_EQ(dlg->itemText(kNameField), QString());
    // Well before the tooltip's own ten seconds are up, however long the
    // machine took so far.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return !QToolTip::isVisible(); },
                        static_cast<int>(std::max<qint64>(0, 9000 - sinceShown.elapsed()))));

    // Elsewhere on the window there is no tooltip.
    Type(*dlg, QStringLiteral("y"));
    const QPoint outside(5, 5);
    QHelpEvent away(QEvent::ToolTip, outside, dlg->mapToGlobal(outside));
    QApplication::sendEvent(dlg.get(), &away);
    QTest::qWait(50);
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
