// SPDX-License-Identifier: MIT
#include "profile_file.h"

#include "profile_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>
#include <string_view>

namespace talvenik {
namespace {

std::string_view View(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

enum class ReadResult { Read, Missing, Failed };

// Only a regular file is opened: a FIFO or a device of that name would block
// or never end.
ReadResult ReadWholeFile(const QString& path, QByteArray& bytes) {
    bytes.clear();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return ReadResult::Missing;
    if (!info.isFile())
        return ReadResult::Failed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Failed;
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadResult::Failed;
    return ReadResult::Read;
}

std::optional<std::string> ReadValue(const QString& path, const QByteArray& section,
                                     const QByteArray& key) {
    if (path.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    if (ReadWholeFile(path, bytes) != ReadResult::Read)
        return std::nullopt;
    return ReadProfileValue(View(bytes), View(section), View(key));
}

} // namespace

QByteArray ProfileFile::getString(const QByteArray& section, const QByteArray& key,
                                  const QByteArray& defaultValue) const {
    const std::optional<std::string> value = ReadValue(m_strPath, section, key);
    if (!value)
        return defaultValue;
    return QByteArray(value->data(), static_cast<qsizetype>(value->size()));
}

bool ProfileFile::writeString(const QByteArray& section, const QByteArray& key,
                              const QByteArray& value) const {
    if (m_strPath.isEmpty())
        return false;
    QByteArray old;
    const ReadResult read = ReadWholeFile(m_strPath, old);
    if (read == ReadResult::Failed)
        return false;
    const std::optional<std::string> updated =
        WriteProfileValue(View(old), View(section), View(key), View(value));
    if (!updated)
        return false;

    // Unbuffered, so that a short write (a full disk) shows at once: a
    // buffered QSaveFile of Qt 6.4 commits even when its final flush failed,
    // and the cut file would replace the whole one. The old file's
    // permissions carry over to the new one.
    QSaveFile out(m_strPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const auto size = static_cast<qint64>(updated->size());
    if (out.write(updated->data(), size) != size || out.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

unsigned int ProfileFile::getInt(const QByteArray& section, const QByteArray& key,
                                 int defaultValue) const {
    const std::optional<std::string> value = ReadValue(m_strPath, section, key);
    if (!value)
        return ParseProfileInt(std::nullopt, defaultValue);
    return ParseProfileInt(*value, defaultValue);
}

bool ProfileFile::writeInt(const QByteArray& section, const QByteArray& key, int value) const {
    return writeString(section, key, QByteArray::fromStdString(FormatProfileInt(value)));
}

} // namespace talvenik
