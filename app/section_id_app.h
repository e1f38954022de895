// SPDX-License-Identifier: MIT
#pragma once

// The application object. main() constructs exactly one after QApplication,
// calls InitInstance() with the main window's run, which runs the whole
// program (single-instance guard, settings path, the main window's modal run)
// and always returns false, and then returns ExitInstance()'s value as the
// exit code. The main window is handed in by the executable, so that this
// library, which the windows use for their settings, does not use them.
//
// The windows reach the settings file only through the profile operations
// here, on the path fixed by InitInstance() before any window exists. Values
// are the file's own bytes (code page 932); nothing is converted here.

#include <QByteArray>
#include <QString>

#include <memory>

namespace talvenik {
class SettingsFolder;
class SingleInstanceGuard;
} // namespace talvenik

class CSectionIdApp {
public:
    CSectionIdApp();
    ~CSectionIdApp();
    CSectionIdApp(const CSectionIdApp&) = delete;
    CSectionIdApp& operator=(const CSectionIdApp&) = delete;

    // The one application object, or nullptr when none exists.
    static CSectionIdApp* instance();

    // Constructs the main window, runs it modally until it closes and
    // destroys it.
    using MainWindowRun = void (*)();

    // Ends at once if another copy runs; otherwise fixes the profile path and
    // runs the main window (runMainWindow). Always returns false.
    bool InitInstance(MainWindowRun runMainWindow);
    // Releases the profile path; the return value is the process's exit code.
    int ExitInstance();

    // Fixes the profile's folder: the current directory, as InitInstance()
    // does before any window exists. It is held open, so the profile stays
    // in that very folder whatever the current directory becomes and
    // whatever bytes its path holds. False when the current directory cannot
    // be found (it has been deleted, for instance). Tests of the windows call
    // it instead of InitInstance() to get working profile operations.
    bool FixProfilePath();

    // Absolute path of TALVENIK.INI as fixed at start-up, for showing; empty
    // before InitInstance() has fixed it and after ExitInstance().
    QString profilePath() const { return m_strProfilePath; }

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

    // True when TALVENIK.INI is too large to be a settings file: the profile
    // operations then read only defaults and write nothing.
    bool IsProfileTooLarge() const;

private:
    std::unique_ptr<talvenik::SingleInstanceGuard> m_pGuard;
    std::shared_ptr<const talvenik::SettingsFolder> m_pProfileFolder;
    QString m_strProfilePath;
};

// Shorthand for CSectionIdApp::instance().
inline CSectionIdApp* TheApp() {
    return CSectionIdApp::instance();
}
