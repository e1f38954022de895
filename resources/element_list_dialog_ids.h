// SPDX-License-Identifier: MIT
#pragma once

// The numbers of the element list's template and of its buttons; its eleven
// blocks have none.

#include "resources/dialog_template.h"

namespace talvenik::res::element_list_dialog {

inline constexpr int kTemplateId = 137;

// Hidden; Enter still reaches it, as the default button.
inline constexpr int kOkButton = kOkCommand;
inline constexpr int kCloseButton = kCancelCommand;

} // namespace talvenik::res::element_list_dialog
