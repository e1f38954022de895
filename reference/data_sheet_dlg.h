// SPDX-License-Identifier: MIT
#pragma once

#include "platform/template_dialog.h"
#include "resources/data_sheet_dialog_ids.h"

namespace talvenik {

// The data sheet: 23 radio buttons choose a category of
// DataSheetCategories(); the frame around the body shows its caption and the
// read-only field its body from the first line. Every opening starts on HU
// ("Hunter"); nothing outlives the window. The main window opens it as
//     CDataSheetDlg dlg;
//     dlg.exec();
class CDataSheetDlg : public TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = res::data_sheet_dialog::kTemplateId;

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
