// SPDX-License-Identifier: MIT
#pragma once

// The program's windows are light dialogs whatever the desktop's theme: the
// section IDs' colours, the red and blue drop ratios, the black numbers and
// the skin bands were all chosen against a light dialog ground, and on a dark
// theme's ground they can hardly be read. The toolkit's plain light palette
// (its Fusion style's own, which is also what it uses without a desktop
// theme) is kept for the application and for every dialog of its own.

#include <QPalette>

namespace talvenik {

// The light palette: dark text on a light grey ground, a white base for
// edit fields.
QPalette LightPalette();

// Makes it the application's palette and the tooltips'; menus, message boxes
// and the file chooser take it from there. Needs the application object.
void UseLightPalette();

} // namespace talvenik
