// SPDX-License-Identifier: MIT
#pragma once

// The numbers of the element list's template and of its buttons; its eleven
// blocks have none.

namespace talvenik::res::element_list_dialog {

inline constexpr int kTemplateId = 137;

// Hidden; Enter still reaches it, as the default button.
inline constexpr int kOkButton = 1;
inline constexpr int kCloseButton = 2;

} // namespace talvenik::res::element_list_dialog
