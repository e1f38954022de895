// SPDX-License-Identifier: MIT
#include "settings/settings.h"

#include <utility>

namespace talvenik {

// Maps the two settings onto reads and writes of fixed keys in one profile file, made here from
// the given folder. With a null folder m_file stays empty, and each method tests for that before
// it touches the file.
Settings::Settings(std::shared_ptr<const SettingsFolder> folder) : m_pFolder(std::move(folder)) {
    if (m_pFolder)
        m_file.emplace(m_pFolder, QLatin1String(kSettingsFileName));
}

QString Settings::path() const {
    return m_file ? m_file->path() : QString();
}

bool Settings::createWhenMissing() {
    // exists() is true for a link that leads nowhere as well, so the second test is what lets such
    // a link go on to createEmpty().
    if (!m_file || (m_file->exists() && !m_file->isDanglingLink()))
        return false;
    // Whether it could be made or not, there is nothing in it to read.
    m_file->createEmpty();
    return true;
}

bool Settings::isTooLarge() const {
    return m_file && m_file->isTooLarge();
}

QByteArray Settings::nameBytes() const {
    return m_file ? m_file->getString(kSettingsSection, kNameKey) : QByteArray();
}

bool Settings::setNameBytes(const QByteArray& bytes) {
    return m_file && m_file->writeString(kSettingsSection, kNameKey, bytes);
}

bool Settings::timerLoop() const {
    return m_file && m_file->getInt(kSettingsSection, kTimerLoopKey, 0) != 0;
}

bool Settings::setTimerLoop(bool repeat) {
    return m_file && m_file->writeInt(kSettingsSection, kTimerLoopKey, repeat ? 1 : 0);
}

} // namespace talvenik
