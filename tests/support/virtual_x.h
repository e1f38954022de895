// SPDX-License-Identifier: MIT
#pragma once

// The program on a virtual X server of its own (xvfb-run picks a free display
// number), closed once its window is up the way a window manager closes it:
// x_window_close sends the window WM_DELETE_WINDOW. Or a virtual X server for
// a test that starts and drives its programs itself.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>
#include <sys/types.h>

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

// A private virtual X server (Xvfb, 640 x 480, on a free display number) for
// as long as the object lives; it also ends when the test process does.
class VirtualXServer {
public:
    VirtualXServer();
    ~VirtualXServer();
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    // False when Xvfb is not installed or did not come up.
    bool isValid() const { return !m_display.empty(); }
    // The value for DISPLAY, such as ":3".
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};
