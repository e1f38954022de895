// SPDX-License-Identifier: MIT
#pragma once

// Qt forms of the program's numbered resources: pictures, cursors and strings.

#include "resources/dialog_template.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QString>

namespace talvenik {

// The picture of pixel art: palette digits ('0'..'9', 'A'..'F') in their
// colours, '#' white, anything else (the '.' of the data) transparent.
QImage PixelArtImage(const res::PixelArt& art);

// Icon `id` with both of its pictures (32 x 32 and 16 x 16); a null icon when
// there is no such resource.
QIcon LoadIconResource(int id);

// One of the sizes an icon is offered to the desktop at: its picture with
// every pixel repeated factor times each way, nothing blended.
QImage IconSizeImage(const res::IconSize& size);

// The largest size in a window's icon list. The list goes to the window
// system with every window shown; at 256 pixels it would hold three times
// the pixels of all the smaller sizes together and slow every start, while a
// desktop that wants so large a picture takes the theme icon of the desktop
// entry the window names.
inline constexpr int kLargestWindowIconSize = 128;

// Icon `id` at every size it is offered to the desktop at up to
// kLargestWindowIconSize (the window's icon list), the same pictures as the
// theme icons the build installs; a null icon when there is no such
// resource.
QIcon LoadWindowIcon(int id);

// Cursor `id` with its hot spot; the arrow when there is no such resource.
QCursor LoadCursorResource(int id);

// String-table text `id`, or an empty string.
QString LoadStringResource(int id);

} // namespace talvenik
