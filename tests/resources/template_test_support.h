// SPDX-License-Identifier: MIT
#pragma once

#include "resources/about_dialog_ids.h"
#include "resources/data_sheet_dialog_ids.h"
#include "resources/dialog_template.h"
#include "resources/element_list_dialog_ids.h"
#include "resources/mag_feed_dialog_ids.h"
#include "resources/main_dialog_ids.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace talvenik::res::test {

// Helpers shared by the template tests: they fetch a dialog, pick controls from it, test style
// flags and compare control rectangles. This array lists the dialogs that the parameterised and
// looping tests run over, so a dialog left out of it escapes them.
inline constexpr int kDialogIds[] = {
    about_dialog::kTemplateId,        main_dialog::kTemplateId,       mag_feed_dialog::kTemplateId,
    element_list_dialog::kTemplateId, data_sheet_dialog::kTemplateId,
};

// True when at least one bit of flag is set, so a union of flags asks for any of them, not all.
inline bool Has(Style style, Style flag) {
    return (static_cast<std::uint32_t>(style) & static_cast<std::uint32_t>(flag)) != 0;
}

// The dialog, failing the test when it is missing.
inline const DialogTemplate& Dialog(int id) {
    const DialogTemplate* dialog = FindDialogTemplate(id);
    if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog template " << id;
        // ADD_FAILURE does not stop the test, so the caller still needs a dialog to read. Being
        // static, the empty one outlives the call.
        static const DialogTemplate empty{};
        return empty;
    }
    return *dialog;
}

// The control with that id, or nullptr.
inline const ControlTemplate* Control(const DialogTemplate& dialog, int id) {
    for (const ControlTemplate& control : dialog.controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

// Keeps the template's order; the pointers refer into the dialog's own controls.
inline std::vector<const ControlTemplate*> OfKind(const DialogTemplate& dialog, ControlKind kind) {
    std::vector<const ControlTemplate*> found;
    for (const ControlTemplate& control : dialog.controls)
        if (control.kind == kind)
            found.push_back(&control);
    return found;
}

// True when inner lies wholly inside outer (edges may touch).
inline bool Inside(const ControlTemplate& inner, const ControlTemplate& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

// Touching edges do not overlap: x 0 with width 10 against x 10 fails 10 < 10.
inline bool Overlap(const ControlTemplate& a, const ControlTemplate& b) {
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

} // namespace talvenik::res::test
