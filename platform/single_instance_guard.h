// SPDX-License-Identifier: MIT
#pragma once

// Keeps a second copy of the program from running for the same user. Taking
// the guard is one atomic step, and the operating system releases it when the
// process ends in any way, a kill included, so a crashed copy never blocks the
// next start.
//
// On Windows the guard is a named mutex in the session's namespace
// (single_instance_guard_win.cpp); elsewhere it is an exclusive flock() on a
// file named after the guard in the user's runtime folder, or in the
// temporary folder with the user id in the name
// (single_instance_guard_posix.cpp).
// The lock file is left in place: removing it would let two copies lock two
// different files.
//
// A lock file is only used when it is this user's own regular file that
// nobody else may write, in a runtime folder that is the user's own: in a
// shared temporary folder anybody can create that name first and hold it,
// and the program would end silently at every start. Where it is not, the
// guard takes a lock in a private folder of the user's, talvenik-UID in the
// temporary folder (made 0700, and used only while it is a real folder of the
// user's that nobody else may enter), or in the first of talvenik-UID.1,
// talvenik-UID.2, ... that is one. Every copy of the same user walks the same
// names in the same order and stops at the same one, so two of them never
// take two different locks.

#include <QString>

#include <memory>

namespace talvenik {

inline constexpr char kSingleInstanceGuardName[] = "QK7-MaRt318";

class SingleInstanceGuard {
public:
    enum class State {
        Held,          // this process holds the guard
        HeldElsewhere, // another process holds it
        Unavailable,   // it could not be set up; the program runs unguarded
    };

    // Tries once to take the guard and keeps it until destruction.
    explicit SingleInstanceGuard(const QString& name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    State state() const { return m_state; }
    bool anotherCopyRuns() const { return m_state == State::HeldElsewhere; }

    // The lock file a guard of that name tries first; empty where the guard
    // is a named object rather than a file (Windows).
    static QString lockFilePath(const QString& name);
    // The lock file this guard took or found taken; empty when Unavailable,
    // and where the guard is no file.
    QString lockFile() const { return m_strLockFile; }

    // Where the copy that holds the guard listens for the others (a local
    // socket named after the guard): beside the lock file when that lies in
    // the user's own runtime folder or private folder, else in the private
    // folder that the lock walk would take, so that only this user can have
    // made it. Empty when the guard is Unavailable or there is no such place.
    QString channelPath() const { return m_strChannel; }

private:
    // What the system holds while the guard is taken: a locked descriptor
    // (single_instance_guard_posix.cpp) or a mutex handle (_win.cpp).
    struct Lock;

    State m_state = State::Unavailable;
    QString m_strLockFile;
    QString m_strChannel;
    std::unique_ptr<Lock> m_pLock;
};

} // namespace talvenik
