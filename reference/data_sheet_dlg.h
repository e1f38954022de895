// SPDX-License-Identifier: MIT
#pragma once

#include "platform/template_dialog.h"

namespace talvenik {

// The data sheet (dialog 139): 23 radio buttons choose a category of
// DataSheetCategories(); the frame 1048 shows its caption and the read-only
// field 1049 its body from the first line. Every opening starts on HU
// ("Hunter"); nothing outlives the window. The main window opens it as
//     CDataSheetDlg dlg;
//     dlg.exec();
class CDataSheetDlg : public TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 139;
    static constexpr int kCaptionFrame = 1048;
    static constexpr int kBodyField = 1049;
    static constexpr int kCloseButton = 2;

    CDataSheetDlg();
    ~CDataSheetDlg() override;

protected:
    void handleCommand(int id) override;

private:
    void OnInitDialog();
    // Shows the category whose radio button has that id; false when no
    // category has it.
    bool ShowCategory(int radioId);
};

} // namespace talvenik
