// SPDX-License-Identifier: MIT
// The single-instance guard on Windows: a mutex named in the session's
// namespace, which the system closes with the process.

#include "platform/single_instance_guard.h"

#include <string>
#include <windows.h>

namespace talvenik {

struct SingleInstanceGuard::Lock {
    explicit Lock(HANDLE mutex) : mutex(mutex) {}
    ~Lock() { ::CloseHandle(mutex); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    HANDLE mutex;
};

QString SingleInstanceGuard::lockFilePath(const QString&) {
    return {};
}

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
    m_pLock = std::make_unique<Lock>(mutex);
    m_state = State::Held;
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

} // namespace talvenik
