// SPDX-License-Identifier: MIT
#pragma once

// The two settings the program keeps between runs, as the windows use them:
// the last character name (the main window restores it when it starts and
// saves it when it closes) and the mag feed timer's repeat flag (restored and
// saved with each opening of the timer). Both live in TALVENIK.INI in the
// folder fixed at start-up, under one section; the section's and the keys'
// names are spelt here and nowhere else in the program.
//
// The application object builds one Settings when it fixes the settings
// path and hands it to the main window, which hands it on to the timer; a
// test builds one over a folder of its own. Every call reads or writes the
// file anew (profile_file.h), so nothing is cached, and every call goes to
// the same folder, wherever the current directory has moved since.

#include "settings/profile_file.h"
#include "settings/settings_location.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace talvenik {

inline constexpr char kSettingsSection[] = "TALVENIK";
inline constexpr char kNameKey[] = "NAME";
inline constexpr char kTimerLoopKey[] = "TIMERLOOP";

class Settings {
public:
    // TALVENIK.INI in folder. Without a folder there is no file: every
    // setting reads as its default, and nothing is written.
    explicit Settings(std::shared_ptr<const SettingsFolder> folder);

    // The folder's file, for the profile operations; none without a folder.
    const ProfileFile* file() const { return m_file ? &*m_file : nullptr; }
    // Absolute path of TALVENIK.INI, for showing; empty without a folder.
    QString path() const;

    // The first start in a folder: when it has no TALVENIK.INI, or only a
    // link that leads nowhere (a file yet to be made), the file is created
    // empty where it can be (where the link leads, for a link), and the
    // answer is true: there is nothing to read yet. False when a file (or
    // anything else of that name) is already there, and without a folder.
    bool createWhenMissing();
    // True when the file is too large to be a settings file: every setting
    // then reads as its default and nothing is written over it.
    bool isTooLarge() const;

    // NAME as stored, the file's own bytes (code page 932); empty when absent.
    QByteArray nameBytes() const;
    // False, with the file as it was, when the name cannot be stored.
    bool setNameBytes(const QByteArray& bytes);

    // TIMERLOOP: any stored number but 0 means repeat; absent means no repeat.
    bool timerLoop() const;
    // Stored as 1 or 0.
    bool setTimerLoop(bool repeat);

private:
    std::shared_ptr<const SettingsFolder> m_pFolder;
    std::optional<ProfileFile> m_file;
};

} // namespace talvenik
