// SPDX-License-Identifier: MIT
#pragma once

// The application object, where the program is put together. main()
// constructs exactly one after QApplication, calls InitInstance(), which runs
// the whole program (single-instance guard, settings path, the main window's
// modal run) and always returns false, and then returns ExitInstance()'s
// value as the exit code.
//
// The settings path is fixed by InitInstance() before any window exists, and
// the Settings over it are handed to the main window, which hands them on to
// the dialogs that keep a setting; so is the desktop notification that the
// mag feed timer tells its alarm with. The profile operations here work on the
// same file. Values are the file's own bytes (code page 932); nothing is
// converted here.

#include "settings/settings.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace talvenik {
class SingleInstanceGuard;
} // namespace talvenik

class CSectionIdApp {
public:
    CSectionIdApp();
    ~CSectionIdApp();
    CSectionIdApp(const CSectionIdApp&) = delete;
    CSectionIdApp& operator=(const CSectionIdApp&) = delete;

    // Ends at once if another copy runs; otherwise fixes the profile path and
    // runs the main window over its settings until it closes. Always returns
    // false.
    bool InitInstance();
    // Releases the profile path; the return value is the process's exit code.
    int ExitInstance();

    // Fixes the profile's folder: the current directory, as InitInstance()
    // does before any window exists. It is held open, so the profile stays
    // in that very folder whatever the current directory becomes and
    // whatever bytes its path holds. False when the current directory cannot
    // be found (it has been deleted, for instance).
    bool FixProfilePath();

    // Absolute path of TALVENIK.INI as fixed at start-up, for showing; empty
    // before InitInstance() has fixed it and after ExitInstance().
    QString profilePath() const { return m_settings.path(); }

    // The key's value, or defaultValue when the file, section or key is absent.
    QByteArray GetProfileString(const QByteArray& section, const QByteArray& key,
                                const QByteArray& defaultValue = {}) const;
    // Replaces the file with one that holds the new value; false (file left as
    // it was) when it cannot be written or the value cannot be stored.
    bool WriteProfileString(const QByteArray& section, const QByteArray& key,
                            const QByteArray& value);
    // The value read as a decimal number; defaultValue when absent or empty.
    unsigned int GetProfileInt(const QByteArray& section, const QByteArray& key,
                               int defaultValue) const;
    // Writes the value as "%d" would.
    bool WriteProfileInt(const QByteArray& section, const QByteArray& key, int value);

private:
    std::unique_ptr<talvenik::SingleInstanceGuard> m_pGuard;
    // No folder before start-up and after shut-down: defaults, no writes.
    talvenik::Settings m_settings{nullptr};
};
