// SPDX-License-Identifier: MIT
#include "platform/activation_channel.h"

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace talvenik {

namespace {

constexpr std::size_t kRequestSize = sizeof kActivationRequest - 1;

// The address of a socket at path; false when the path does not fit.
bool AddressOf(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = QFile::encodeName(path);
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || bytes.contains('\0') ||
        static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

} // namespace

struct ActivationListener::Socket {
    ~Socket() {
        notifier.reset();
        ::close(fd);
        // Only the socket this listener made: a later copy may have made
        // its own since.
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && st.st_dev == device && st.st_ino == inode)
            ::unlink(path.constData());
    }

    int fd = -1;
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    std::list<std::unique_ptr<Caller>> callers;
};

struct ActivationListener::Caller {
    ~Caller() {
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
    }

    int fd = -1;
    QByteArray heard;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> deadline;
};

ActivationListener::ActivationListener(QObject* parent) : QObject(parent) {}

ActivationListener::~ActivationListener() = default;

bool ActivationListener::listen(const QString& path) {
    m_pSocket.reset();
    sockaddr_un address{};
    if (!AddressOf(path, address))
        return false;
    auto socket = std::make_unique<Socket>();
    socket->path = QFile::encodeName(path);
    socket->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket->fd < 0)
        return false;
    // A socket left by a copy that was killed; nobody listens on it.
    struct stat st {};
    if (::lstat(address.sun_path, &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(address.sun_path);
    if (::bind(socket->fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    // For this user only, before anybody can connect: connecting needs the
    // listen() below.
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::lstat(address.sun_path, &st) != 0 ||
        ::listen(socket->fd, kMaxCallers) != 0) {
        ::unlink(address.sun_path);
        return false;
    }
    socket->device = st.st_dev;
    socket->inode = st.st_ino;
    socket->notifier = std::make_unique<QSocketNotifier>(socket->fd, QSocketNotifier::Read);
    connect(socket->notifier.get(), &QSocketNotifier::activated, this,
            &ActivationListener::acceptCallers);
    m_pSocket = std::move(socket);
    return true;
}

bool ActivationListener::isListening() const {
    return m_pSocket != nullptr;
}

void ActivationListener::acceptCallers() {
    for (;;) {
        const int fd = ::accept4(m_pSocket->fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // none left (EAGAIN), or the caller gave up
        }
        const auto heardNow =
            std::count_if(m_pSocket->callers.begin(), m_pSocket->callers.end(),
                          [](const std::unique_ptr<Caller>& c) { return c->fd >= 0; });
        if (heardNow >= kMaxCallers) {
            ::close(fd);
            continue;
        }
        auto caller = std::make_unique<Caller>();
        Caller* heard = caller.get();
        caller->fd = fd;
        caller->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(caller->notifier.get(), &QSocketNotifier::activated, this,
                [this, heard] { readCaller(heard); });
        // A caller that hangs is hung up on.
        caller->deadline = std::make_unique<QTimer>();
        caller->deadline->setSingleShot(true);
        connect(caller->deadline.get(), &QTimer::timeout, this,
                [this, heard] { dropCaller(heard); });
        caller->deadline->start(kCallerTimeout);
        m_pSocket->callers.push_back(std::move(caller));
    }
}

void ActivationListener::readCaller(Caller* caller) {
    char buffer[kRequestSize + 1];
    const ssize_t n = ::recv(caller->fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (n <= 0) {
        dropCaller(caller); // hung up, or failed, before the line was whole
        return;
    }
    caller->heard.append(buffer, n);
    const std::size_t size = static_cast<std::size_t>(caller->heard.size());
    // Anything but the one line, or more than it, is dropped at once.
    if (size > kRequestSize ||
        std::memcmp(caller->heard.constData(), kActivationRequest, size) != 0) {
        dropCaller(caller);
        return;
    }
    if (size < kRequestSize)
        return; // the rest of the line is still on its way
    // Whatever follows the line would make it another.
    if (::recv(caller->fd, buffer, 1, MSG_PEEK) > 0) {
        dropCaller(caller);
        return;
    }
    dropCaller(caller);
    emit activationRequested();
}

void ActivationListener::dropCaller(Caller* caller) {
    if (caller->fd < 0)
        return;
    // Hung up now; the notifier and the timer, one of which is calling,
    // go once they are done.
    caller->notifier->setEnabled(false);
    caller->deadline->stop();
    ::close(caller->fd);
    caller->fd = -1;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pSocket)
                m_pSocket->callers.remove_if(
                    [](const std::unique_ptr<Caller>& c) { return c->fd < 0; });
        },
        Qt::QueuedConnection);
}

bool RequestActivation(const QString& path, std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    if (!AddressOf(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    bool sent = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const ssize_t n = ::send(fd, kActivationRequest, kRequestSize, MSG_NOSIGNAL);
        sent = n == static_cast<ssize_t>(kRequestSize);
    }
    ::close(fd);
    return sent;
}

} // namespace talvenik
