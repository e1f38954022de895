// SPDX-License-Identifier: MIT
// The settings file on Windows, where a path is text the system takes as it
// is: QFile reads it and QSaveFile replaces it.

#include "settings/profile_file.h"
#include "settings/profile_file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace talvenik::profile_io {
namespace {

QString PathOf(const Place& place) {
    return place.folder ? QDir(place.folder->path()).filePath(place.name) : place.name;
}

// A link is read and written where it leads.
QString Resolved(const Place& place) {
    const QString path = PathOf(place);
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

} // namespace

ReadResult ReadFile(const Place& place, std::string& bytes) {
    bytes.clear();
    const QFileInfo info(Resolved(place));
    if (!info.exists())
        return ReadResult::Missing;
    if (!info.isFile())
        return ReadResult::Failed;
    if (info.size() > kMaxSettingsFileSize)
        return ReadResult::TooLarge;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Failed;
    const QByteArray all = file.read(kMaxSettingsFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return ReadResult::Failed;
    if (all.size() > kMaxSettingsFileSize)
        return ReadResult::TooLarge;
    bytes.assign(all.constData(), static_cast<std::size_t>(all.size()));
    return ReadResult::Read;
}

bool UpdateFile(const Place& place, const Update& update) {
    std::string old;
    const ReadResult read = ReadFile(place, old);
    if (read != ReadResult::Read && read != ReadResult::Missing)
        return false;
    const std::optional<std::string> bytes = update(old);
    if (!bytes)
        return false;
    // A read-only file is not written.
    const QString path = Resolved(place);
    if (read == ReadResult::Read && !QFileInfo(path).isWritable())
        return false;
    // Unbuffered, so that a short write (a full disk) shows at once.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const auto size = static_cast<qint64>(bytes->size());
    if (out.write(bytes->data(), size) != size || out.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool EntryExists(const Place& place) {
    const QFileInfo info(PathOf(place));
    return info.exists() || info.isSymLink();
}

bool IsTooLarge(const Place& place) {
    const QFileInfo info(Resolved(place));
    return info.isFile() && info.size() > kMaxSettingsFileSize;
}

bool IsDanglingLink(const Place& place) {
    const QFileInfo info(PathOf(place));
    return info.isSymLink() && !info.exists();
}

bool CreateEmpty(const Place& place) {
    QFile file(Resolved(place));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    return true;
}

} // namespace talvenik::profile_io
