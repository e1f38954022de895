// SPDX-License-Identifier: MIT
#pragma once

// Brings the program's windows forward, as a click on its taskbar button
// would: a minimised window is restored, and the window that takes input
// now (the open modal dialog, else the main window) is raised above the
// others and asked to become the active window.

class QWidget;

namespace talvenik {

// The window that BringProgramForward() activates: the topmost modal window,
// else the active or first visible top-level window; none without a window.
QWidget* WindowToBringForward();

void BringProgramForward();

} // namespace talvenik
