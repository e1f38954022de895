// SPDX-License-Identifier: MIT
// Lookups by resource number, and the walk over every text.

#include "resources/dialog_template.h"
#include "resources/resource_tables.h"

#include <array>
#include <span>

namespace talvenik::res {
namespace {

// Both the number lookup and the text walk use this list, so a new dialog must be entered here and
// the count raised; a count larger than the list would leave a null pointer that the loops
// dereference. Numbers must differ, since the first match wins.
constexpr std::array<const DialogTemplate*, 5> kDialogs = {
    &detail::kAboutDialog,       &detail::kMainDialog,      &detail::kMagFeedDialog,
    &detail::kElementListDialog, &detail::kDataSheetDialog,
};

constexpr std::array<const MenuTemplate*, 1> kMenus = {&detail::kMainMenu};

// The header declares kStrings without a length, so the span has to take it from kStringCount.
std::span<const detail::StringResource> Strings() {
    return {detail::kStrings, detail::kStringCount};
}

} // namespace

const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate* dialog : kDialogs) {
        if (dialog->id == id)
            return dialog;
    }
    // An unknown number gives null, which callers must check for.
    return nullptr;
}

const MenuTemplate* FindMenuTemplate(int id) {
    for (const MenuTemplate* menu : kMenus) {
        if (menu->id == id)
            return menu;
    }
    return nullptr;
}

// An unknown number gives an empty view, the same as an entry with empty text would.
std::string_view LoadResourceString(int id) {
    for (const detail::StringResource& entry : Strings()) {
        if (entry.id == id)
            return entry.text;
    }
    return {};
}

const IconResource* FindIconResource(int id) {
    return id == detail::kAppIcon.id ? &detail::kAppIcon : nullptr;
}

// Keyed by the icon's own number, so it answers for the same number as FindIconResource.
std::span<const IconSize> FindIconSizes(int id) {
    return id == detail::kAppIcon.id ? detail::kAppIconSizes : std::span<const IconSize>();
}

const CursorResource* FindCursorResource(int id) {
    return id == detail::kMoveCursor.id ? &detail::kMoveCursor : nullptr;
}

// Visits dialogs, then menus, then strings. Empty texts, such as the menu separator's, are passed
// too, and a font name shared by several dialogs comes once per dialog.
void ForEachResourceText(void (*visit)(std::string_view text, void* context), void* context) {
    for (const DialogTemplate* dialog : kDialogs) {
        visit(dialog->caption, context);
        visit(dialog->fontFace, context);
        for (const ControlTemplate& control : dialog->controls)
            visit(control.text, context);
    }
    for (const MenuTemplate* menu : kMenus) {
        visit(menu->popupText, context);
        for (const MenuItem& item : menu->items)
            visit(item.text, context);
    }
    for (const detail::StringResource& entry : Strings())
        visit(entry.text, context);
}

} // namespace talvenik::res
