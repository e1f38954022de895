// SPDX-License-Identifier: MIT
#pragma once

// The main window and everything that hangs on it.
//
// CSectionIdDlg is the program's only top-level window. The user types a
// character name into the name field; every change of the field, typed or set by
// the window itself, goes through the ResultPanel (section_id/), whose texts
// the window writes into the result controls and whose colours it answers at
// each paint. The section ID field carries a tooltip that explains the name
// and suggests names for the other IDs (name_tooltip.h). The buttons and the
// right-click menu open the other dialogs modally, launch the help
// page, the companion program and the program's web page, toggle the name's
// letter case and end the program. The window restores the last name from
// TALVENIK.INI when it is created and saves it when it closes, and paints the
// two skin bands (skin_bitmap.h, skin_dc.h) at every repaint.
//
// The application object runs it over the settings fixed at start-up and the
// program's desktop notification:
//     CSectionIdDlg dlg(settings, notification);
//     dlg.exec();

#include "main_window/skin_bitmap.h"
#include "platform/template_dialog.h"
#include "resources/main_dialog_ids.h"
#include "section_id/result_panel.h"

#include <QByteArray>
#include <QIcon>
#include <QString>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

namespace talvenik {

class DesktopNotification;
class Settings;

class CSectionIdDlg : public TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = res::main_dialog::kTemplateId;
    static constexpr int kNameByteLimit = 12;
    // The system-menu item that opens the about box; its low four bits are
    // the system's own.
    static constexpr int kAboutSystemCommand = 16;

    // The settings and the notification must outlive the window; the timer
    // it opens gets them too.
    CSectionIdDlg(Settings& settings, DesktopNotification& notification, QWidget* parent = nullptr);
    ~CSectionIdDlg() override;

    // Creating the window (its first showing, or the first after it was
    // closed) initialises it before it appears: name restored, skins loaded.
    void setVisible(bool visible) override;
    // Closing the window, in whatever way, saves the name before the modal
    // run returns.
    void done(int result) override;

    // The section ID field's tooltip for the name now in the field; empty for
    // an empty name. Worked out when it is asked for, since a name changes
    // with every key and the tooltip is seldom looked at.
    QString SectionIdTooltip() const;

    // Whether every text the results can show has been laid out ahead, which
    // the window does once it is painted and active, a little at a time.
    bool ResultsPrepared() const { return m_nPreparedStates > kSectionIdCount + 1; }

protected:
    void handleCommand(int id) override;
    void handleEditChange(int id) override;
    std::optional<QColor> controlTextColour(int id) const override;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void DoDataExchange();
    void OnInitDialog();
    void OnDestroy();
    // Enter and Escape never reach a control or the dialog's own handling.
    bool PreTranslateMessage(const QEvent* event) const;

    void OnChangeName();
    void OnRButtonDown(const QPoint& point);
    // Shift+F10 or the Menu key: menu 138 as a right click opens it.
    void OnContextMenuKey();
    void OnCaseToggle();
    void OnDataSheet();
    void OnElementList();
    void OnMagFeed();
    void OnAbout();
    void OnHelp();
    void OnCompanion();
    void OnWebPage();
    void OnExit();

    // After a launch through the shell: on failure shows `failure` and
    // leaves the window as it was.
    void Launch(bool launched, const QString& failure);
    void RestoreName();
    void SaveName();
    // The name field's text as code page 932 bytes.
    QByteArray NameBytes() const;
    // A tooltip on screen follows the name as it is typed.
    void UpdateSectionIdTooltip();
    // Once the window is on the screen and active.
    void StartPreparingResults();
    // Lays out the result texts of one more name state (an empty name,
    // each ID, the name's lengths) and asks to be called again for the next.
    void PrepareResults();

    Settings& m_settings;
    DesktopNotification& m_notification;
    CSkinBitmap m_skinUpper;
    CSkinBitmap m_skinLower;
    ResultPanel m_panel;
    // 1: the next press of the case toggle upper-cases, 0: it lower-cases.
    int m_nCaseFlag = 1;
    QString m_strName;
    QIcon m_hIcon;
    // The section ID tooltip as it was last shown.
    QString m_strShownTooltip;

    // Between the window's creation and its closing.
    bool m_bWindowAlive = false;
    bool m_bPainted = false;
    // How many name states' result texts have been laid out in advance, or
    // -1 before the window was first painted and active.
    int m_nPreparedStates = -1;
};

} // namespace talvenik
