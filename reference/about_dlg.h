// SPDX-License-Identifier: MIT
#pragma once

#include "platform/template_dialog.h"
#include "resources/about_dialog_ids.h"

#include <QColor>
#include <QString>

#include <optional>

namespace talvenik {

// The about box: name and version, the author's home-page link
// (blue, under the move cursor, opens the address when clicked) and the release notes of
// "about.txt" in the current directory, or the installed copy when the
// directory has none (platform/shipped_files.h), read afresh at every
// opening. The main window opens it as
//     CAboutDlg dlg;
//     dlg.exec();
class CAboutDlg : public TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = res::about_dialog::kTemplateId;

    CAboutDlg();
    ~CAboutDlg() override;

    // True when the current directory (or the name's own directory) holds an
    // entry of that name, a folder included.
    static bool FileExists(const QString& name);

    // The release notes of "about.txt" in the current directory: at most its
    // first 2047 bytes, up to the first NUL, decoded from code page 932 with
    // line ends as stored. Empty when the entry is no regular file or cannot
    // be read.
    static QString ReadReleaseNotes();
    // The same from the file at path.
    static QString ReadReleaseNotes(const QString& path);

    // The link's text: the home-page address, an ideographic space and the
    // note in parentheses.
    static QString LinkText();

protected:
    void handleCommand(int id) override;
    std::optional<QColor> controlTextColour(int id) const override;

private:
    void OnInitDialog();
    void OnLinkClicked();
};

} // namespace talvenik
