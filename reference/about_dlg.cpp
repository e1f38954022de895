// SPDX-License-Identifier: MIT
#include "reference/about_dlg.h"

#include "platform/file_entry.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "platform/shell_open.h"
#include "platform/shipped_files.h"
#include "platform/static_text.h"
#include "platform/text_cp932.h"
#include "reference/release_notes.h"
#include "resources/build_config.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace talvenik {

using namespace res::about_dialog;

namespace {

QString HomePage() {
    return FromUtf8(config::kHomePage);
}

} // namespace

CAboutDlg::CAboutDlg() : TemplateDialog(kTemplateId) {
    OnInitDialog();
}

CAboutDlg::~CAboutDlg() = default;

QString CAboutDlg::LinkText() {
    return HomePage() + FromUtf8(msg::kLinkSeparator) + FromUtf8(msg::kLinkNote);
}

void CAboutDlg::OnInitDialog() {
    setItemText(kHomePageLink, LinkText());
    // The whole static is the link, so its cursor covers all of it; every
    // other place keeps the usual one.
    if (QWidget* link = item(kHomePageLink))
        link->setCursor(LoadCursorResource(res::kMoveCursorId));
    // Tab reaches the link, and Return or Space follow it. The keyboard
    // still starts on OK, so Return closes a box just opened as before.
    if (auto* link = itemAs<StaticText>(kHomePageLink))
        link->setLink(true);
    if (QWidget* ok = item(kOkButton))
        ok->setFocus(Qt::OtherFocusReason);
    // The notes have no caption of their own to be named by.
    if (QWidget* notes = item(kReleaseNotesField))
        notes->setAccessibleName(FromUtf8(msg::kReadReleaseNotes));

    // The folder's own about.txt, else the installed one.
    const QString path = ShippedFile(QLatin1String(kReleaseNotesFileName));
    const QString notes =
        FileExists(path) ? ReadReleaseNotes(path) : FromUtf8(msg::kReleaseNotesMissing);
    setItemText(kReleaseNotesField, notes);
}

bool CAboutDlg::FileExists(const QString& name) {
    return FileEntryExists(name);
}

QString CAboutDlg::ReadReleaseNotes() {
    return ReadReleaseNotes(QLatin1String(kReleaseNotesFileName));
}

QString CAboutDlg::ReadReleaseNotes(const QString& name) {
    // Only a regular file is opened: a folder or a device shows nothing, and a
    // named pipe cannot keep the window waiting for a writer.
    if (!QFileInfo(name).isFile())
        return {};
    QFile file(name);
    // Unbuffered, so that the file is asked for these bytes and no more.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    const qint64 size = std::max<qint64>(file.size(), 0);
    const QByteArray head =
        file.read(std::min<qint64>(size, static_cast<qint64>(kReleaseNotesMaxBytes)));
    file.close();
    const std::string bytes = ReleaseNotesBytes(View(head), static_cast<std::uint64_t>(size));
    return FromCp932(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void CAboutDlg::handleCommand(int id) {
    if (id == kHomePageLink)
        OnLinkClicked();
    else
        TemplateDialog::handleCommand(id);
}

void CAboutDlg::OnLinkClicked() {
    if (!OpenDocument(HomePage()))
        ShowMessageBox(this, FromUtf8(msg::kBrowserMissing));
}

std::optional<QColor> CAboutDlg::controlTextColour(int id) const {
    if (id == kHomePageLink)
        return QColor(0, 0, 255);
    return std::nullopt;
}

} // namespace talvenik
