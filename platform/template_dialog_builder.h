// SPDX-License-Identifier: MIT
#pragma once

// How a TemplateDialog is put together; for template_dialog.cpp only.

#include "platform/template_dialog.h"
#include "resources/dialog_template.h"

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
    // Creates the window and every control of the dialog's template
    // (Controls::dialogTemplate, set by the dialog).
    static void Build(TemplateDialog& dialog);

private:
    using Entry = TemplateDialog::Controls::Entry;

    // The dialog's font, frame, title and size; gives the font's base units.
    static DialogBaseUnits SetUpWindow(TemplateDialog& dialog, const res::DialogTemplate& tmpl);
    // The widget of the control's kind, with the template's text and style.
    static QWidget* CreateControl(TemplateDialog& dialog, const res::ControlTemplate& control,
                                  DialogBaseUnits units);
    static void GroupRadioButtons(TemplateDialog& dialog, const std::vector<Entry>& entries);
    static void SetUpPushButtons(TemplateDialog::Controls& controls);
    // Tab order is template order; group boxes lie below the rest.
    static void OrderFocusAndStacking(const std::vector<Entry>& entries);
    // Accessible names: a control's own caption, or that of its label.
    static void NameControls(TemplateDialog::Controls& controls);
    // What a control reports reaches the dialog's hooks.
    static void Connect(TemplateDialog& dialog, const Entry& entry);
};

} // namespace talvenik
