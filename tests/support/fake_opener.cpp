// SPDX-License-Identifier: MIT
#include "tests/support/fake_opener.h"

#include "tests/support/file_bytes.h"

#include <QFile>

// Stands in for the desktop opener with a shell script that appends each call to one log, which is
// parsed back into calls on request. The guard member saves PATH before this body replaces it, and
// the log's path is built from the folder, so the members' order matters. Text calls are decoded
// from the raw ones.
FakeOpener::FakeOpener(const QString& pathTail) : m_log(m_bin.filePath(QStringLiteral("calls"))) {
    QByteArray path = QFile::encodeName(m_bin.path());
    if (!pathTail.isEmpty())
        path += ':' + QFile::encodeName(pathTail);
    qputenv("PATH", path);
}

bool FakeOpener::Install(int status, const QString& extra) {
    // Each call adds its argument count, then its arguments, one a line.
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "printf '%s\\n' \"$#\" \"$@\" >> '%1'\n"
                                          "PATH=/usr/bin:/bin\n"
                                          "%2\n"
                                          "exit %3\n")
                               .arg(m_log, extra)
                               .arg(status);
    return WriteExecutable(m_bin.filePath(QStringLiteral("xdg-open")), script.toUtf8());
}

// The log stays, so earlier calls can still be read.
void FakeOpener::Remove() {
    QFile::remove(m_bin.filePath(QStringLiteral("xdg-open")));
}

QList<QByteArrayList> FakeOpener::RawCalls() const {
    const QByteArrayList lines = ReadBytes(m_log).split('\n');
    QList<QByteArrayList> calls;
    for (qsizetype i = 0; i + 1 < lines.size();) {
        bool isCount = false;
        const qsizetype count = lines[i].toLongLong(&isCount);
        // A record not yet complete ends the parse: "2\na\n" splits into three pieces, and 0 + 2
        // >= 2 stops it, while "2\na\nb\n" gives four and passes.
        if (!isCount || count < 0 || i + count >= lines.size() - 1)
            break;
        calls.append(lines.mid(i + 1, count));
        i += 1 + count;
    }
    return calls;
}

QList<QStringList> FakeOpener::Calls() const {
    QList<QStringList> calls;
    for (const QByteArrayList& raw : RawCalls()) {
        QStringList call;
        for (const QByteArray& argument : raw)
            call.append(QString::fromUtf8(argument));
        calls.append(call);
    }
    return calls;
}
