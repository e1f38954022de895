// SPDX-License-Identifier: MIT
#include "single_instance_guard.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace talvenik {

#ifdef _WIN32

SingleInstanceGuard::SingleInstanceGuard(const QString& name) {
    const std::wstring mutexName = (QStringLiteral("Local\\") + name).toStdWString();
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, mutexName.c_str());
    if (mutex == nullptr)
        return;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        m_state = State::HeldElsewhere;
        return;
    }
    m_hMutex = mutex;
    m_state = State::Held;
}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (m_hMutex != nullptr)
        ::CloseHandle(static_cast<HANDLE>(m_hMutex));
}

#else

QString SingleInstanceGuard::lockFilePath(const QString& name) {
    // Without XDG_RUNTIME_DIR Qt would warn and invent a folder; the
    // temporary folder with the user id in the name does as well, quietly.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime + QLatin1Char('/') + name + QLatin1String(".lock");
    }
    return QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') +
           QString::number(::getuid()) + QLatin1String(".lock");
}

SingleInstanceGuard::SingleInstanceGuard(const QString& name) {
    const QByteArray path = QFile::encodeName(lockFilePath(name));
    // Close-on-exec, so that a program this one starts never inherits the
    // lock and keeps it after this copy has ended; no-follow, so that a link
    // planted in a shared temporary folder is not opened.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_nLockFd = fd;
        m_state = State::Held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(fd);
}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (m_nLockFd >= 0)
        ::close(m_nLockFd);
}

#endif

} // namespace talvenik
