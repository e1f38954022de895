// SPDX-License-Identifier: MIT
#pragma once

// A temporary folder that a test works in, the current directory for as
// long as the object lives. The program reads TALVENIK.INI, about.txt and
// the skins where it runs, so a test that opens its windows here sees only
// the files it made, and the folder's own TALVENIK.INI, never the tree's or
// another test's. Declare it before anything that uses the folder: it goes
// back to the previous directory, then removes the folder, when it ends.

#include "tests/support/current_folder.h"
#include "tests/support/file_bytes.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class WorkingFolder {
public:
    WorkingFolder() : m_entered(m_folder.isValid() && m_current.Enter(m_folder.path())) {}
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // True when the folder was made and is the current directory.
    bool isValid() const { return m_entered; }

    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    // The directory that was current before.
    const QString& previous() const { return m_current.previous(); }

    // The folder's settings file.
    QString settingsPath() const { return filePath(QStringLiteral("TALVENIK.INI")); }
    // Its bytes; empty when there is none.
    QByteArray settings() const { return ReadBytes(settingsPath()); }
    // True when the file now holds exactly these bytes.
    bool writeSettings(const QByteArray& bytes) const { return WriteBytes(settingsPath(), bytes); }

private:
    QTemporaryDir m_folder;
    CurrentFolder m_current;
    bool m_entered;
};
