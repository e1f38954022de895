// SPDX-License-Identifier: MIT
#pragma once

// The program on a virtual X server of its own (xvfb-run picks a free display
// number), closed once its window is up the way a window manager closes it:
// x_window_close sends the window WM_DELETE_WINDOW.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

struct VirtualXRun {
    bool finished = false;   // the run ended within its time
    bool normalExit = false; // and was not killed
    int exitCode = -1;       // the program's; 99: its window never closed; 137: it hung
    std::string output;      // standard output and error of everything run
};

// xvfb-run's path; empty when it is not installed.
QString XvfbRunPath();

// Starts `program arguments` in `folder` with the test's environment, less
// QT_QPA_PLATFORM (the X server's own platform is wanted) and plus `additions`;
// `closer` (x_window_close) closes its window titled `title`.
VirtualXRun RunAndCloseOnVirtualX(const QString& program, const QStringList& arguments,
                                  const QString& folder, const QProcessEnvironment& additions,
                                  const QString& closer, const QString& title);
