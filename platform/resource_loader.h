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

// Cursor `id` with its hot spot; the arrow when there is no such resource.
QCursor LoadCursorResource(int id);

// String-table text `id`, or an empty string.
QString LoadStringResource(int id);

} // namespace talvenik
