// SPDX-License-Identifier: MIT
#include "reference/element_list_dlg.h"

namespace talvenik {

// Opens the window from its template alone and adds no behaviour.
CElementListDlg::CElementListDlg() : TemplateDialog(kTemplateId) {}

CElementListDlg::~CElementListDlg() = default;

} // namespace talvenik
