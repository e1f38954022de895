// SPDX-License-Identifier: MIT
#pragma once

// How a second copy of the program asks the running one to come forward.
// The running copy listens on a local (Unix domain) socket in a folder only
// its user can write (SingleInstanceGuard::channelPath()); a copy that finds
// the guard taken connects, sends one request line and ends, silently as
// before.
//
// The listener never blocks the window: it answers in the event loop, reads
// at most a line from each caller, drops one that sends anything else, and
// hangs up on one that says nothing for a while. It is written on the
// system's sockets and the toolkit's core: the toolkit's network module
// would bring nine more libraries into every start.

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace talvenik {

// What the second copy sends.
inline constexpr char kActivationRequest[] = "activate\n";

class ActivationListener : public QObject {
    Q_OBJECT
public:
    // How long a caller may take to say its line.
    static constexpr std::chrono::milliseconds kCallerTimeout{2000};
    // Callers heard at the same time; any more are hung up on at once.
    static constexpr int kMaxCallers = 16;

    explicit ActivationListener(QObject* parent = nullptr);
    ~ActivationListener() override; // stops listening and removes the socket

    // Listens at path, replacing a socket that a copy before this one left
    // behind (whoever calls this holds the guard, so none listens there
    // now). Only this user may connect. False when the socket cannot be
    // made; the program then runs without it.
    bool listen(const QString& path);
    bool isListening() const;

signals:
    // A caller asked for the window; emitted once per request.
    void activationRequested();

private:
    struct Socket;
    struct Caller;

    void acceptCallers();
    void readCaller(Caller* caller);
    void dropCaller(Caller* caller);

    std::unique_ptr<Socket> m_pSocket;
};

// Asks the copy listening at path to come forward; false when nobody
// listens there or the request could not be sent within timeout.
bool RequestActivation(const QString& path,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

} // namespace talvenik
