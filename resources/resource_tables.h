// SPDX-License-Identifier: MIT
#pragma once

// The individual resources, one source file each; the lookups in
// resource_lookup.cpp list them by number. Not for use outside resources/.

#include "resources/dialog_template.h"

#include <cstddef>

namespace talvenik::res::detail {

extern const DialogTemplate kAboutDialog;       // 100
extern const DialogTemplate kMainDialog;        // 102
extern const DialogTemplate kMagFeedDialog;     // 133
extern const DialogTemplate kElementListDialog; // 137
extern const DialogTemplate kDataSheetDialog;   // 139

extern const MenuTemplate kMainMenu; // 138

struct StringResource {
    int id;
    std::string_view text;
};
extern const StringResource kStrings[];
extern const std::size_t kStringCount;

extern const IconResource kAppIcon;      // 128
extern const CursorResource kMoveCursor; // 135

// The font of every dialog.
inline constexpr std::string_view kDialogFont = "ＭＳ Ｐゴシック";
inline constexpr int kDialogPointSize = 9;

} // namespace talvenik::res::detail
