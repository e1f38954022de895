// SPDX-License-Identifier: MIT
#pragma once

// A fake desktop opener: a folder of its own at the head of PATH (alone, so
// that no real xdg-open is found, or before `pathTail`), and in it, once
// installed, an xdg-open that notes each call's arguments and ends with the
// status it is given. PATH is put back when the opener goes.

#include "tests/support/environment_guard.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class FakeOpener {
public:
    explicit FakeOpener(const QString& pathTail = {});
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    bool isValid() const { return m_bin.isValid(); }
    QString folder() const { return m_bin.path(); }

    // An xdg-open that notes its arguments, runs the shell commands `extra`
    // (with the system's own PATH) and exits with `status`.
    bool Install(int status, const QString& extra = {});
    // No xdg-open on PATH at all.
    void Remove();

    // The arguments of every call so far, oldest first.
    QList<QStringList> Calls() const;
    // The same, as the bytes the opener was given.
    QList<QByteArrayList> RawCalls() const;

private:
    EnvironmentGuard m_path{{"PATH"}};
    QTemporaryDir m_bin;
    QString m_log;
};
