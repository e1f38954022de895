// SPDX-License-Identifier: MIT
#include "platform/termination_signals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace talvenik {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// How often windows that open while the program winds down are looked for.
constexpr int kCloseIntervalMs = 20;

// The socket pair lives as long as the process: a signal may come at any
// moment, also while the program ends, and its handler must always write to
// the socket it was given, never to a descriptor number reused since.
int g_readFd = -1;
int g_writeFd = -1;
std::atomic<bool> g_requested{false};

extern "C" void OnTerminationSignal(int signal) {
    // Only what is safe in a signal handler: one write to a non-blocking
    // socket. A full socket already holds a byte that wakes the reader.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_writeFd, &byte, 1);
    errno = savedErrno;
}

} // namespace

void TerminationSignals::Install() {
    if (g_writeFd >= 0)
        return;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    g_readFd = fds[0];
    g_writeFd = fds[1];
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    // Whatever the main thread was doing when the signal came goes on as if
    // nothing happened: a save in progress is finished, not broken off.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        // A signal the program was started with ignored stays ignored: nohup
        // asks it to outlive the terminal, a shell starting it in the
        // background keeps Ctrl+C from it.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

TerminationSignals::TerminationSignals() {
    Install();
    if (g_readFd < 0)
        return;
    m_pNotifier = std::make_unique<QSocketNotifier>(g_readFd, QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, m_pNotifier.get(),
                     [this] { received(); });
    m_pCloser = std::make_unique<QTimer>();
    m_pCloser->setInterval(kCloseIntervalMs);
    QObject::connect(m_pCloser.get(), &QTimer::timeout, m_pCloser.get(),
                     [this] { closeWindows(); });
}

TerminationSignals::~TerminationSignals() = default;

bool TerminationSignals::Requested() {
    return g_requested.load();
}

void TerminationSignals::received() {
    unsigned char bytes[64];
    while (::read(g_readFd, bytes, sizeof bytes) > 0) {
    }
    if (g_requested.exchange(true))
        return;
    closeWindows();
    // Whatever opens from now on, up to the main window itself when the
    // signal came before it was shown, is closed as soon as it is there.
    m_pCloser->start();
}

void TerminationSignals::closeWindows() {
    // A menu first: it holds the input while it is open.
    for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        if (next == popup)
            break;
        popup = next;
    }
    // Then the modal windows, the innermost first, each closed as its own
    // close box would close it.
    for (QWidget* modal = QApplication::activeModalWidget(); modal;) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QWidget* next = QApplication::activeModalWidget();
        if (next == modal)
            break;
        modal = next;
    }
}

} // namespace talvenik
