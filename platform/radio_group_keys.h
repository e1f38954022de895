// SPDX-License-Identifier: MIT
#pragma once

// The arrow keys in a group of automatic radio buttons: an automatic radio
// button is selected as the focus reaches it. Down and Right go to the next
// button of the group in template order, Up and Left to the one before,
// round from the last to the first and back; buttons that are disabled or
// hidden are passed over. The button reached takes the focus and is
// clicked, so its command is sent as a click sends it.

class QButtonGroup;

namespace talvenik {

// For the buttons of `group`, in the order they were added to it.
void SelectRadiosWithArrows(QButtonGroup& group);

} // namespace talvenik
