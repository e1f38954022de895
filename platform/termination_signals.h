// SPDX-License-Identifier: MIT
#pragma once

// Ending the program when the system asks it to: SIGTERM (logging out,
// `kill`), SIGHUP (the session or terminal going away) and SIGINT (Ctrl+C)
// end the run as closing the main window does, so that what closing saves is
// saved, and the program exits with status 0.
//
// The signal handler does nothing but write one byte to a socket; the main
// thread, woken by a notifier on the other end, closes whatever is open from
// the innermost window out: a menu, a message box, the file chooser, a
// dialog (the timer's closing saves its repeat box as always), and the main
// window last, whose closing saves the name. A window that opens after that,
// while the program winds down, is closed the same way. Further signals while
// it winds down are taken in and change nothing, so none of them can cut a
// save short. A signal the program was started with ignored (nohup, a
// background job of a script) stays ignored.

#include <memory>

class QSocketNotifier;
class QTimer;

namespace talvenik {

class TerminationSignals {
public:
    // Installs the handlers, once per process; signals that come before a
    // TerminationSignals object exists wait for it. Safe to call again.
    static void Install();

    // Installs the handlers if need be and starts listening for them on the
    // application object's thread. One object at a time.
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // True once a signal has asked the program to end.
    static bool Requested();

private:
    void received();
    void closeWindows();

    std::unique_ptr<QSocketNotifier> m_pNotifier;
    std::unique_ptr<QTimer> m_pCloser;
};

} // namespace talvenik
