// SPDX-License-Identifier: MIT
#include "settings/profile_file.h"

#include "platform/text_cp932.h"
#include "settings/profile_file_io.h"
#include "settings/profile_text.h"

#include <optional>
#include <string_view>
#include <utility>

namespace talvenik {
namespace {

// Reads and writes single values of a settings file, addressed by an optional folder and a name.
// Reads go through ReadValue, which loads the file anew on each call and gives no value for an
// empty name or a failed read, so getString and getInt fall back to the caller's default. Writes
// go through writeString, which has UpdateFile replace the old contents with an edited text.
std::optional<std::string> ReadValue(const profile_io::Place& place, const QByteArray& section,
                                     const QByteArray& key) {
    if (place.name.isEmpty())
        return std::nullopt;
    std::string bytes;
    if (profile_io::ReadFile(place, bytes) != profile_io::ReadResult::Read)
        return std::nullopt;
    return ReadProfileValue(bytes, View(section), View(key));
}

} // namespace

// Leaves the folder null, so path() returns the given path itself.
ProfileFile::ProfileFile(QString path) : m_strName(std::move(path)) {}

ProfileFile::ProfileFile(std::shared_ptr<const SettingsFolder> folder, QString name)
    : m_pFolder(std::move(folder)), m_strName(std::move(name)) {}

QString ProfileFile::path() const {
    return m_pFolder ? ProfilePathIn(m_pFolder->path()) : m_strName;
}

QByteArray ProfileFile::getString(const QByteArray& section, const QByteArray& key,
                                  const QByteArray& defaultValue) const {
    const std::optional<std::string> value = ReadValue({m_pFolder.get(), m_strName}, section, key);
    if (!value)
        return defaultValue;
    // The size is passed along, so a zero byte inside the value does not cut it short.
    return QByteArray(value->data(), static_cast<qsizetype>(value->size()));
}

bool ProfileFile::writeString(const QByteArray& section, const QByteArray& key,
                              const QByteArray& value) const {
    if (m_strName.isEmpty())
        return false;
    // The edit starts from the text that UpdateFile hands in, not from an earlier read by this
    // class.
    return profile_io::UpdateFile({m_pFolder.get(), m_strName}, [&](std::string_view old) {
        return WriteProfileValue(old, View(section), View(key), View(value));
    });
}

unsigned int ProfileFile::getInt(const QByteArray& section, const QByteArray& key,
                                 int defaultValue) const {
    const std::optional<std::string> value = ReadValue({m_pFolder.get(), m_strName}, section, key);
    // A missing value also goes through ParseProfileInt, which keeps the step from default to
    // unsigned result in one function.
    if (!value)
        return ParseProfileInt(std::nullopt, defaultValue);
    return ParseProfileInt(*value, defaultValue);
}

bool ProfileFile::writeInt(const QByteArray& section, const QByteArray& key, int value) const {
    // The number is stored as text, and an empty file name is refused by writeString.
    return writeString(section, key, QByteArray::fromStdString(FormatProfileInt(value)));
}

bool ProfileFile::exists() const {
    // The name is tested first, so an empty one never reaches the file functions. The three
    // methods below do the same, and their false can therefore also mean that there is no name.
    return !m_strName.isEmpty() && profile_io::EntryExists({m_pFolder.get(), m_strName});
}

bool ProfileFile::isTooLarge() const {
    return !m_strName.isEmpty() && profile_io::IsTooLarge({m_pFolder.get(), m_strName});
}

bool ProfileFile::isDanglingLink() const {
    return !m_strName.isEmpty() && profile_io::IsDanglingLink({m_pFolder.get(), m_strName});
}

bool ProfileFile::createEmpty() const {
    return !m_strName.isEmpty() && profile_io::CreateEmpty({m_pFolder.get(), m_strName});
}

} // namespace talvenik
