// SPDX-License-Identifier: MIT
#pragma once

// One settings file on disk, read and rewritten through the text rules of
// profile_text.h. Every call reads the file anew, since the user or another
// program may have changed it in between; nothing is cached.
//
// Reading never fails: a missing file, a file that cannot be read, a
// directory or anything else that is not a regular file reads as if it were
// empty, so every key gives its default. So does a file larger than
// kMaxSettingsFileSize: no settings file grows that large, and reading it
// whole would take the memory of the whole program.
//
// A symbolic link is followed, through a chain of them too: the file it
// leads to is read and written, and the link stays a link. A link that leads
// nowhere is written by creating the file it names.
//
// Writing never loses the file. Where it can, it replaces the file whole: the
// new bytes go to a temporary file beside it, which takes the old file's
// owner, group and mode and then replaces it in one rename, so a crash or a
// kill at any moment leaves either the old or the new file whole. Where such
// a replacement would not be the same file (the owner or group cannot be
// given to a new file, the file has further names as hard links, or the
// folder takes no new file), the file is rewritten in place instead: the room
// for the new length is reserved first, and a write that fails all the same
// puts the old bytes back, so a failure leaves the old content whole.
//
// A write fails, and leaves the old file as it was, when the old file exists
// but cannot be read (its lines would be lost) or is too large, when it is
// read-only (no write permission for this user, or none for anyone, which
// binds root as well), when the path names a directory or another
// non-regular entry, when the folder or the disk has no room for the new
// bytes, or when the value cannot be stored.

#include "settings/settings_location.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace talvenik {

// Larger than this, a file is not a settings file.
inline constexpr qint64 kMaxSettingsFileSize = qint64{16} * 1024 * 1024;

class ProfileFile {
public:
    // The file at path, looked up anew at every call; a relative path means
    // the current directory at the call.
    explicit ProfileFile(QString path);
    // The file called name in folder, wherever the current directory is.
    ProfileFile(std::shared_ptr<const SettingsFolder> folder, QString name);

    // The file's path as text, for showing.
    QString path() const;

    QByteArray getString(const QByteArray& section, const QByteArray& key,
                         const QByteArray& defaultValue = {}) const;
    bool writeString(const QByteArray& section, const QByteArray& key,
                     const QByteArray& value) const;
    unsigned int getInt(const QByteArray& section, const QByteArray& key, int defaultValue) const;
    bool writeInt(const QByteArray& section, const QByteArray& key, int value) const;

    // True when the folder holds an entry of the file's name, whatever it is:
    // a file, a directory, a symbolic link (even one that leads nowhere).
    bool exists() const;
    // True when the file is a regular file larger than kMaxSettingsFileSize.
    bool isTooLarge() const;
    // True when the name is a symbolic link that leads to no entry.
    bool isDanglingLink() const;
    // Creates the file empty where it, or the file its link names, is missing;
    // never touches an existing entry. True when a file was created.
    bool createEmpty() const;

private:
    std::shared_ptr<const SettingsFolder> m_pFolder; // null: the current directory
    QString m_strName;
};

} // namespace talvenik
