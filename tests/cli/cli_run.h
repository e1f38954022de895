// SPDX-License-Identifier: MIT
#pragma once

// Runs the built talvenik-cli with arguments and standard input, and collects
// what it printed.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline CliResult RunProgram(const QString& program, const QStringList& arguments,
                            const QByteArray& input) {
    QProcess process;
    process.start(program, arguments);
    CliResult result;
    if (!process.waitForStarted(10000))
        return result;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

inline CliResult RunCli(const QStringList& arguments, const QByteArray& input = {}) {
    return RunProgram(QStringLiteral(TALVENIK_CLI), arguments, input);
}

// The same with arguments given as bytes, which need not be UTF-8. QProcess
// passes only text, so the shell makes each argument from octal escapes.
inline CliResult RunCliWithBytes(const QList<QByteArray>& arguments, const QByteArray& input = {}) {
    QString script = QStringLiteral("exec \"$0\"");
    for (const QByteArray& argument : arguments) {
        QString octal;
        for (const char c : argument)
            octal +=
                QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 3, 8, QLatin1Char('0'));
        script += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
    }
    return RunProgram(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), script, QStringLiteral(TALVENIK_CLI)}, input);
}
