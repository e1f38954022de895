// SPDX-License-Identifier: MIT
// Lookups by resource number.

#include "dialog_template.h"
#include "resource_tables.h"

namespace talvenik::res {

const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate* dialog : {&detail::kMainDialog}) {
        if (dialog->id == id)
            return dialog;
    }
    return nullptr;
}

} // namespace talvenik::res
