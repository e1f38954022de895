// SPDX-License-Identifier: MIT
#pragma once

// What screen readers see of the controls the toolkit has no description
// of: a StaticText is a label (a link when it is one) and a TrackBar a
// slider whose value is its readout. Both tell of their changes only while a
// screen reader listens, so that a keystroke costs nothing more without one.

class QWidget;

namespace talvenik {

// Makes the program's controls known to the toolkit's accessibility, once;
// the controls call it when they are made. Needs the application object.
void InstallAccessibleControls();

// Tells a listening screen reader to announce `window` now (its name, the
// window's title, says what happened), as an alarm that has just gone off.
void AnnounceAlert(QWidget& window);

} // namespace talvenik
