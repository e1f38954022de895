// SPDX-License-Identifier: MIT
#include "shell_open.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace talvenik {
namespace {

constexpr std::chrono::milliseconds kOpenerTimeout{5000};

// A scheme of two letters or more, so that a drive-letter path is no address.
bool LooksLikeAddress(const QString& target) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

bool IsNativeProgram(const QFileInfo& file) {
    if (!file.isFile() || !file.isExecutable())
        return false;
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    return head.startsWith("\x7f"
                           "ELF") ||
           head.startsWith("#!");
}

bool StartProgram(const QString& path) {
    QProcess process;
    process.setProgram(path);
    process.setWorkingDirectory(QDir::currentPath());
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

// Runs the opener with one argument and waits for its exit status, keeping the
// windows painted but holding back the user's input meanwhile.
bool RunOpener(const QString& argument, std::chrono::milliseconds timeout) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;

    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({argument});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);

    process->start();
    if (!process->waitForStarted(static_cast<int>(timeout.count()))) {
        delete process;
        return false;
    }
    if (process->state() == QProcess::Running) {
        deadline.start(timeout);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (process->state() != QProcess::NotRunning) {
        // Still running the application it chose; reap it whenever it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 &&
                    process->error() == QProcess::UnknownError;
    delete process;
    return ok;
}

} // namespace

bool ShellOpen(const QString& target) {
    return ShellOpen(target, kOpenerTimeout);
}

bool ShellOpen(const QString& target, std::chrono::milliseconds openerTimeout) {
    if (target.isEmpty())
        return false;
    if (LooksLikeAddress(target)) {
        const QUrl url(target, QUrl::TolerantMode);
        if (!url.isValid())
            return false;
        return RunOpener(url.toString(QUrl::FullyEncoded), openerTimeout);
    }
    const QFileInfo file(QDir::current(), target);
    if (!file.exists())
        return false;
    if (IsNativeProgram(file))
        return StartProgram(file.absoluteFilePath());
    return RunOpener(file.absoluteFilePath(), openerTimeout);
}

} // namespace talvenik
