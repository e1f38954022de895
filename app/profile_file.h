// SPDX-License-Identifier: MIT
#pragma once

// One settings file on disk, read and rewritten through the text rules of
// profile_text.h. Every call reads the file anew, since the user or another
// program may have changed it in between; nothing is cached.
//
// Reading never fails: a missing file, a file that cannot be read, a
// directory or anything else that is not a regular file reads as if it were
// empty, so every key gives its default.
//
// Writing never loses the file. The new bytes go to a temporary file in the
// same folder, which then replaces the old file in one rename, so a crash or
// a kill at any moment leaves either the old or the new file whole. The old
// file's permissions are kept. A write fails, and leaves the old file as it
// was, when the old file exists but cannot be read (its lines would be lost),
// when the path names a directory or another non-regular entry, when the
// folder or the disk refuses the temporary file, or when the value cannot be
// stored.

#include <QByteArray>
#include <QString>

namespace talvenik {

class ProfileFile {
public:
    explicit ProfileFile(QString path) : m_strPath(std::move(path)) {}

    const QString& path() const { return m_strPath; }

    QByteArray getString(const QByteArray& section, const QByteArray& key,
                         const QByteArray& defaultValue = {}) const;
    bool writeString(const QByteArray& section, const QByteArray& key,
                     const QByteArray& value) const;
    unsigned int getInt(const QByteArray& section, const QByteArray& key, int defaultValue) const;
    bool writeInt(const QByteArray& section, const QByteArray& key, int value) const;

private:
    QString m_strPath;
};

} // namespace talvenik
