// SPDX-License-Identifier: MIT
#include "main_window/section_id_dlg.h"

#include "mag_feed/mag_feed_dlg.h"
#include "main_window/name_tooltip.h"
#include "main_window/skin_dc.h"
#include "platform/byte_limited_line_edit.h"
#include "platform/font_merging.h"
#include "platform/message_box.h"
#include "platform/multi_line_edit.h"
#include "platform/popup_menu.h"
#include "platform/resource_loader.h"
#include "platform/shell_open.h"
#include "platform/shipped_files.h"
#include "platform/static_text.h"
#include "platform/system_menu.h"
#include "platform/text_cp932.h"
#include "reference/about_dlg.h"
#include "reference/data_sheet_dlg.h"
#include "reference/element_list_dlg.h"
#include "resources/build_config.h"
#include "resources/main_dialog_ids.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"
#include "section_id/name_field.h"
#include "section_id/section_id_profile.h"
#include "settings/settings.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace talvenik {

using namespace res::main_dialog;

static_assert(CSectionIdDlg::kNameByteLimit == kNameFieldByteLimit);

namespace {

constexpr char kUpperSkinFile[] = "upskin.bmp";
constexpr char kLowerSkinFile[] = "lowskin.bmp";

constexpr char kCompanionTarget[] = "Ostravel.exe";

// The tooltip holds the name, which may need glyphs the dialog face lacks.
void ShowTooltip(const QPoint& at, const QString& text, QWidget* owner, const QRect& area) {
    QToolTip::setFont(FontShowing(QToolTip::font(), text));
    QToolTip::showText(at, text, owner, area);
}

// Every sub-dialog is a fresh object that lives for one modal run.
template <class Dialog> void RunModalDialog() {
    Dialog dlg;
    dlg.exec();
}

// The word a screen reader says after a ratio drawn in a class colour.
QString RatioClassWord(RatioClass c) {
    switch (c) {
    case RatioClass::High:
        return FromUtf8(msg::kReadHighClass);
    case RatioClass::Low:
        return FromUtf8(msg::kReadLowClass);
    case RatioClass::None:
        break;
    }
    return {};
}

// For screen readers, each result control reads as its caption, with what
// it shows as the value: "Section ID", then "VIRIDIA"; a ratio also says
// the class its colour shows.
void DescribeResultControls(TemplateDialog& dialog, const ResultPanel& panel) {
    const auto describe = [&dialog](int id, const QString& caption,
                                    StaticText::NoteSource note = {}) {
        if (auto* label = dialog.itemAs<StaticText>(id))
            label->setAccessibleCaption(caption, std::move(note));
    };
    describe(kSectionIdDisplay, FromUtf8(msg::kReadSectionId));
    describe(kNameSizeDisplay, FromUtf8(msg::kReadNameSize));
    describe(kRemarkDisplay, FromUtf8(msg::kReadRemark));
    describe(kAppraisalBonusDisplay, FromUtf8(msg::kReadAppraisalBonus));
    for (int k = 0; k < kWeaponClassCount; ++k) {
        const auto c = static_cast<WeaponClass>(k);
        const int id = ResultPanel::RatioControl(c);
        describe(id, FromUtf8(WeaponClassLabel(c)),
                 [&panel, id] { return RatioClassWord(panel.GetRatioClass(id)); });
    }
}

bool IsContextMenuKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace

CSectionIdDlg::CSectionIdDlg(Settings& settings, DesktopNotification& notification, QWidget* parent)
    : TemplateDialog(kTemplateId, parent), m_settings(settings), m_notification(notification),
      m_hIcon(LoadWindowIcon(res::kAppIconId)) {
    // Enter and Escape are caught before any control sees them.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    DescribeResultControls(*this, m_panel);
}

CSectionIdDlg::~CSectionIdDlg() {
    // Destroyed while still open: the name is saved all the same.
    if (m_bWindowAlive) {
        m_bWindowAlive = false;
        OnDestroy();
    }
}

void CSectionIdDlg::setVisible(bool visible) {
    if (visible && !m_bWindowAlive) {
        m_bWindowAlive = true;
        OnInitDialog();
    }
    TemplateDialog::setVisible(visible);
}

void CSectionIdDlg::done(int result) {
    TemplateDialog::done(result);
    if (m_bWindowAlive) {
        m_bWindowAlive = false;
        OnDestroy();
    }
}

void CSectionIdDlg::DoDataExchange() {
    if (auto* name = itemAs<ByteLimitedLineEdit>(kNameField)) {
        name->setByteLimit(kNameByteLimit);
        // Sets the field as any program text does, so the panel follows.
        setItemText(kNameField, m_strName);
    }
}

void CSectionIdDlg::OnInitDialog() {
    DoDataExchange();

    const QString about = LoadStringResource(res::kAboutItemTextId);
    if (!about.isEmpty())
        AppendSystemMenuItem(*this, kAboutSystemCommand, about);

    setWindowIcon(m_hIcon);
    RestoreName();
    m_skinUpper.Load(QLatin1String(kUpperSkinFile));
    m_skinLower.Load(QLatin1String(kLowerSkinFile));
    m_nCaseFlag = kCaseFlagUpper;

    if (QWidget* name = item(kNameField))
        name->setFocus(Qt::OtherFocusReason);
}

void CSectionIdDlg::OnDestroy() {
    SaveName();
}

void CSectionIdDlg::RestoreName() {
    // The first start: an empty file is made, and there is no name to read.
    if (m_settings.createWhenMissing())
        return;
    // Nothing is read from it and nothing will be written over it; the
    // user hears of it once, before the window shows.
    if (m_settings.isTooLarge()) {
        ShowMessageBox(nullptr, FromUtf8(msg::kSettingsFileTooLarge));
        return;
    }
    setItemText(kNameField, FromUtf8(RestoredNameText(View(m_settings.nameBytes()))));
}

void CSectionIdDlg::SaveName() {
    m_settings.setNameBytes(NameBytes());
}

QByteArray CSectionIdDlg::NameBytes() const {
    return QByteArray::fromStdString(NameFieldBytes(ToUtf8(itemText(kNameField))));
}

void CSectionIdDlg::handleCommand(int id) {
    switch (id) {
    case kMagFeedButton:
        OnMagFeed();
        return;
    case kAboutButton:
        OnAbout();
        return;
    case kElementListButton:
        OnElementList();
        return;
    case kHelpButton:
        OnHelp();
        return;
    case kDataSheetButton:
        OnDataSheet();
        return;
    case kCompanionButton:
        OnCompanion();
        return;
    case kCaseToggleButton:
        OnCaseToggle();
        return;
    case kWebLinkButton:
        OnWebPage();
        return;
    case kExitButton:
        OnExit();
        return;
    default:
        TemplateDialog::handleCommand(id);
        return;
    }
}

void CSectionIdDlg::handleEditChange(int id) {
    if (id == kNameField)
        OnChangeName();
}

std::optional<QColor> CSectionIdDlg::controlTextColour(int id) const {
    const std::optional<Rgb> colour = m_panel.GetTextColour(id);
    if (!colour)
        return std::nullopt;
    return QColor(colour->r, colour->g, colour->b);
}

void CSectionIdDlg::OnChangeName() {
    // The input method stays with the name field: this window itself takes
    // no text input, so there is nothing of it to detach here.
    const QByteArray bytes = NameBytes();
    for (const ControlText& write : m_panel.OnNameChanged(View(bytes))) {
        setItemText(write.control, FromUtf8(write.text));
        // A text that stays may still change its colour, and its class.
        if (auto* label = itemAs<StaticText>(write.control)) {
            label->refreshColour();
            label->refreshAccessibleReading();
        } else if (auto* list = itemAs<MultiLineEdit>(write.control)) {
            // Only the text: repainting the whole edit would repaint its
            // scroll bar too, which nothing about the name changed.
            list->refreshColour();
        } else if (QWidget* w = item(write.control)) {
            w->update();
        }
    }
    UpdateSectionIdTooltip();
}

QString CSectionIdDlg::SectionIdTooltip() const {
    return NameTooltip(m_panel.GetNameBytes());
}

void CSectionIdDlg::UpdateSectionIdTooltip() {
    const QWidget* field = item(kSectionIdDisplay);
    if (!field || m_strShownTooltip.isEmpty() || !QToolTip::isVisible() ||
        QToolTip::text() != m_strShownTooltip)
        return;
    m_strShownTooltip = SectionIdTooltip();
    if (m_strShownTooltip.isEmpty())
        QToolTip::hideText();
    else
        ShowTooltip(QCursor::pos(), m_strShownTooltip, this, field->geometry());
}

void CSectionIdDlg::OnCaseToggle() {
    const CaseToggled toggled = ToggleNameCase(ToUtf8(itemText(kNameField)), m_nCaseFlag);
    m_nCaseFlag = toggled.caseFlag;
    // Written back also when empty or unchanged: the panel is worked out anew.
    setItemText(kNameField, FromUtf8(toggled.name));
}

void CSectionIdDlg::OnDataSheet() {
    RunModalDialog<CDataSheetDlg>();
}

void CSectionIdDlg::OnElementList() {
    RunModalDialog<CElementListDlg>();
}

void CSectionIdDlg::OnMagFeed() {
    // The only other window that keeps a setting, and the one that tells of
    // its alarm outside itself.
    CMagFeedDlg dlg(m_settings, m_notification);
    dlg.exec();
}

void CSectionIdDlg::OnAbout() {
    RunModalDialog<CAboutDlg>();
}

void CSectionIdDlg::OnHelp() {
    // The help page is a document, even one that could be run. The folder's
    // own manual.htm wins; without one the installed help page is opened.
    Launch(OpenDocument(ShippedFile(QLatin1String(kHelpPageFileName))),
           FromUtf8(msg::kHelpFileMissing));
}

void CSectionIdDlg::OnCompanion() {
    Launch(StartProgramOrOpen(QLatin1String(kCompanionTarget)), FromUtf8(msg::kCompanionMissing));
}

void CSectionIdDlg::OnWebPage() {
    Launch(OpenDocument(FromUtf8(config::kProgramPage)), FromUtf8(msg::kBrowserMissing));
}

void CSectionIdDlg::Launch(bool launched, const QString& failure) {
    if (!launched)
        ShowMessageBox(this, failure);
}

void CSectionIdDlg::OnExit() {
    // Exactly what the close box does.
    close();
}

void CSectionIdDlg::OnRButtonDown(const QPoint& point) {
    const QPoint global = mapToGlobal(point);
    raise();
    activateWindow();
    const int command = ExecPopupMenu(res::kMainMenuId, global, this);
    // The chosen item arrives as a command of its own once the menu is gone.
    if (command != 0)
        QMetaObject::invokeMethod(
            this, [this, command] { handleCommand(command); }, Qt::QueuedConnection);
}

void CSectionIdDlg::OnContextMenuKey() {
    // At the control that has the keyboard, else in the middle of the window.
    const QWidget* focused = focusWidget();
    const QPoint at = focused && focused != this && isAncestorOf(focused)
                          ? focused->mapTo(this, focused->rect().center())
                          : rect().center();
    OnRButtonDown(at);
}

bool CSectionIdDlg::PreTranslateMessage(const QEvent* event) const {
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool CSectionIdDlg::eventFilter(QObject* watched, QEvent* event) {
    if (PreTranslateMessage(event))
        return true;
    if (IsContextMenuKey(event)) {
        OnContextMenuKey();
        return true;
    }
    // The menu the keyboard asks for is menu 138, never a control's own.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
        return true;
    return TemplateDialog::eventFilter(watched, event);
}

void CSectionIdDlg::keyPressEvent(QKeyEvent* event) {
    if (PreTranslateMessage(event)) {
        event->accept();
        return;
    }
    if (IsContextMenuKey(event)) {
        event->accept();
        OnContextMenuKey();
        return;
    }
    TemplateDialog::keyPressEvent(event);
}

void CSectionIdDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        OnRButtonDown(event->position().toPoint());
        return;
    }
    TemplateDialog::mousePressEvent(event);
}

bool CSectionIdDlg::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        StartPreparingResults();
    if (event->type() == QEvent::ToolTip) {
        // The section ID field lets the mouse through to the window, so the
        // window shows the field's tooltip.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QWidget* field = item(kSectionIdDisplay);
        const bool over = field && field->isVisible() && field->geometry().contains(help->pos());
        m_strShownTooltip = over ? SectionIdTooltip() : QString();
        if (!m_strShownTooltip.isEmpty())
            ShowTooltip(help->globalPos(), m_strShownTooltip, this, field->geometry());
        else
            QToolTip::hideText();
        return true;
    }
    return TemplateDialog::event(event);
}

void CSectionIdDlg::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    PaintSkinBands(painter, m_skinUpper, m_skinLower);
    painter.end();
    TemplateDialog::paintEvent(event);
    m_bPainted = true;
    StartPreparingResults();
}

void CSectionIdDlg::StartPreparingResults() {
    // Painted, so that nothing is prepared before the window shows, and
    // given the keyboard: the pictures the results are prepared with are
    // those of an active window, in which names are typed.
    if (m_nPreparedStates >= 0 || !m_bPainted || !isVisible() || !isActiveWindow())
        return;
    m_nPreparedStates = 0;
    QTimer::singleShot(0, this, &CSectionIdDlg::PrepareResults);
}

void CSectionIdDlg::PrepareResults() {
    // Once the window is on the screen, and while the user has not typed
    // yet, every text the results can show is laid out and its glyphs
    // rendered, so that no key waits for a text shown the first time. One
    // state a turn of the event loop, so that a key typed meanwhile waits
    // for one state at most.
    const int state = m_nPreparedStates++;
    if (state == 0) {
        // The ten lists, the empty one shown before a name is typed, and one
        // to spare: every text the list ever shows stays laid out.
        if (auto* list = itemAs<MultiLineEdit>(kRareItemsField))
            list->setKeptTexts(kSectionIdCount + 2);
    }
    if (state <= kSectionIdCount) {
        const std::optional<SectionId> id =
            state == 0 ? std::nullopt : SectionIdFromDigit(state - 1);
        for (const ControlText& shown : ResultPanel::TextsFor(id))
            prepareItemText(shown.control, FromUtf8(shown.text));
    } else {
        for (std::size_t length = 0; length <= kNameFieldByteLimit; ++length)
            prepareItemText(kNameSizeDisplay, QString::number(length));
        return;
    }
    QTimer::singleShot(0, this, &CSectionIdDlg::PrepareResults);
}

bool CSectionIdDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (const std::optional<int> command = SystemMenuCommand(eventType, message)) {
        if ((*command & ~0xF) == kAboutSystemCommand) {
            OnAbout();
            *result = 0;
            return true;
        }
    }
    return TemplateDialog::nativeEvent(eventType, message, result);
}

} // namespace talvenik
