// SPDX-License-Identifier: MIT
#pragma once

// How a TemplateDialog is put together; for template_dialog.cpp only.

#include "dialog_template.h"
#include "template_dialog.h"

#include <vector>

class QPushButton;

namespace talvenik {

struct TemplateDialog::Controls {
    struct Entry {
        const res::ControlTemplate* control = nullptr;
        QWidget* widget = nullptr;
        QWidget* label = nullptr; // the control whose caption names this one
        bool namedByOwnCaption = false;
    };

    const res::DialogTemplate* dialogTemplate = nullptr;
    DialogBaseUnits units;
    std::vector<Entry> entries; // template order
    QPushButton* defaultButton = nullptr;
    int defaultButtonId = 0;

    const Entry* find(int id) const;
    // Entries named after the caption of `label`.
    std::vector<const Entry*> labelledBy(const QWidget* label) const;
};

class TemplateDialogBuilder {
public:
    // Creates the window and every control of the dialog's template.
    static void Build(TemplateDialog& dialog);

private:
    using Entry = TemplateDialog::Controls::Entry;

    static QWidget* CreateControl(TemplateDialog& dialog, const res::ControlTemplate& control);
    static void Connect(TemplateDialog& dialog, const TemplateDialog::Controls::Entry& entry);
    static void NameControls(TemplateDialog::Controls& controls);
    static const Entry* FindLabel(const std::vector<Entry>& entries, std::size_t index);
};

} // namespace talvenik
