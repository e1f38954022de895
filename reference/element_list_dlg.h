// SPDX-License-Identifier: MIT
#pragma once

#include "platform/template_dialog.h"
#include "resources/element_list_dialog_ids.h"

namespace talvenik {

// The element list: the eleven weapon-special blocks of its
// template, shown as they stand. It has no state and no logic of its own; it
// only opens and closes. The main window opens it as
//     CElementListDlg dlg;
//     dlg.exec();
class CElementListDlg : public TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = res::element_list_dialog::kTemplateId;

    CElementListDlg();
    ~CElementListDlg() override;
};

} // namespace talvenik
