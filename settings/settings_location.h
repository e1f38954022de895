// SPDX-License-Identifier: MIT
#pragma once

// Where TALVENIK.INI lies. The application fixes the profile's folder once,
// from the current directory at start-up, and every read and write of the
// settings goes to that folder from then on.

#include <QString>

#include <memory>
#include <utility>

namespace talvenik {

inline constexpr char kSettingsFileName[] = "TALVENIK.INI";

// The folder the settings file lies in, as it was found when it was opened.
// On a POSIX system it is an open descriptor of the folder, so a name in it
// keeps meaning that folder whatever the current directory becomes, and
// whatever bytes the folder's path holds: a path that is no valid UTF-8 would
// not survive a trip through QString. On Windows it is the folder's absolute
// path (settings_location_posix.cpp, settings_location_win.cpp).
class SettingsFolder {
public:
    // The current directory; null when it cannot be found (it has been
    // deleted, or lies outside the process's root) or opened.
    static std::shared_ptr<const SettingsFolder> OpenCurrentDirectory();
    // The folder at path; null when it is no folder or cannot be opened.
    static std::shared_ptr<const SettingsFolder> Open(const QString& path);

    ~SettingsFolder();
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    // The folder's absolute path. On a POSIX system it is only for showing:
    // bytes that are no UTF-8 are lost in it.
    const QString& path() const { return m_strPath; }
    // The open descriptor that names are looked up relative to on a POSIX
    // system; -1 where a folder is held by its path alone.
    int descriptor() const { return m_fd; }

private:
    SettingsFolder(QString path, int fd) : m_strPath(std::move(path)), m_fd(fd) {}

    QString m_strPath;
    int m_fd = -1;
};

// The absolute current directory, or empty text when it cannot be found (it
// has been deleted, or lies outside the process's root). Not cut at any length.
QString CurrentDirectory();

// directory, a separator and TALVENIK.INI ("/" is not doubled for a root).
QString ProfilePathIn(const QString& directory);

// True when the current directory holds an entry of that name, whatever it
// is: a file, a directory, a symbolic link (even one that leads nowhere).
bool FileExists(const QString& name);

// True when name is a symbolic link, or a chain of them, that leads to no
// entry at all: it stands for a file that is yet to be made.
bool IsDanglingLink(const QString& name);

// Creates an empty TALVENIK.INI in the current directory when none exists, or
// the file that a TALVENIK.INI link leads to when that is missing; the link
// stays. An existing file is never touched, so a file that appeared since the
// caller looked keeps its contents. True when a file was created.
bool CreateEmptySettingsFile();

} // namespace talvenik
