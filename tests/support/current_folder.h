// SPDX-License-Identifier: MIT
#pragma once

// The current directory of a test: whatever the test enters, the guard goes
// back to the folder that was current when it was made. A fixture declares it
// after its temporary folders, so that it leaves them before they go.

#include <QDir>
#include <QString>

class CurrentFolder {
public:
    CurrentFolder() : m_previous(QDir::currentPath()) {}
    ~CurrentFolder() { QDir::setCurrent(m_previous); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    // True when the folder is now the current directory.
    bool Enter(const QString& folder) { return QDir::setCurrent(folder); }

    const QString& previous() const { return m_previous; }

private:
    QString m_previous;
};
