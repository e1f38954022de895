// SPDX-License-Identifier: MIT
#pragma once

// The individual resources, one source file each; the lookups in
// resource_lookup.cpp find them by their numbers (*_ids.h). Not for use
// outside resources/.

#include "resources/dialog_template.h"

#include <cstddef>

namespace talvenik::res::detail {

extern const DialogTemplate kAboutDialog;
extern const DialogTemplate kMainDialog;
extern const DialogTemplate kMagFeedDialog;
extern const DialogTemplate kElementListDialog;
extern const DialogTemplate kDataSheetDialog;

extern const MenuTemplate kMainMenu;

struct StringResource {
    int id;
    std::string_view text;
};
extern const StringResource kStrings[];
extern const std::size_t kStringCount;

extern const IconResource kAppIcon;
extern const std::span<const IconSize> kAppIconSizes;
extern const CursorResource kMoveCursor;

// The font of every dialog.
inline constexpr std::string_view kDialogFont = "ＭＳ Ｐゴシック";
inline constexpr int kDialogPointSize = 9;

} // namespace talvenik::res::detail
