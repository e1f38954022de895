// SPDX-License-Identifier: MIT
#include "reference/data_sheet_dlg.h"

#include "platform/text_cp932.h"
#include "reference/data_sheet_categories.h"
#include "resources/data_sheet_dialog_ids.h"

namespace talvenik {

using namespace res::data_sheet_dialog;

namespace {

// The class radios, of which HU is set at every opening; the other twenty
// start clear because every opening builds the window anew.
constexpr int kFirstClassRadio = kHunterRadio;
constexpr int kLastClassRadio = kForceRadio;

} // namespace

CDataSheetDlg::CDataSheetDlg() : TemplateDialog(kTemplateId) {
    OnInitDialog();
}

CDataSheetDlg::~CDataSheetDlg() = default;

void CDataSheetDlg::OnInitDialog() {
    checkRadioButton(kFirstClassRadio, kLastClassRadio, kDefaultDataSheetRadioId);
    ShowCategory(kDefaultDataSheetRadioId);
    // Tab reaches the body, to scroll it by keys, and the close button; the
    // order stays the template's.
    for (const int id : {kBodyField, kCloseButton}) {
        if (QWidget* w = item(id))
            w->setFocusPolicy(Qt::StrongFocus);
    }
}

bool CDataSheetDlg::ShowCategory(int radioId) {
    const DataSheetCategory* entry = FindDataSheetCategory(radioId);
    if (!entry)
        return false;
    // Caption first, then the body; the field shows the body from its top.
    setItemText(kCaptionFrame, FromUtf8(entry->caption));
    setItemText(kBodyField, FromUtf8(entry->body));
    return true;
}

void CDataSheetDlg::handleCommand(int id) {
    // The window system has set the chosen radio already; the command's id
    // alone says which category to show.
    if (!ShowCategory(id))
        TemplateDialog::handleCommand(id);
}

} // namespace talvenik
