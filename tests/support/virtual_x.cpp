// SPDX-License-Identifier: MIT
#include "virtual_x.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Generous, for a loaded machine and sanitized builds: the window must come
// up within the first, and go within as long again; a program that has not
// ended after the second is killed, so that a hang fails the test (exit
// status 137) instead of stalling it.
constexpr int kWindowTimeoutMs = 30000;
constexpr int kProgramTimeoutSeconds = 90;
constexpr int kRunTimeoutMs = 120000;

} // namespace

QString XvfbRunPath() {
    return QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
}

VirtualXRun RunAndCloseOnVirtualX(const QString& program, const QStringList& arguments,
                                  const QString& folder, const QProcessEnvironment& additions,
                                  const QString& closer, const QString& title) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const QString& name : additions.keys())
        env.insert(name, additions.value(name));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(folder);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The program in the background, closed once its window is up; its exit
    // status is the run's.
    const QString script =
        QStringLiteral(
            "closer=$1; title=$2; shift 2; timeout -s KILL %1 \"$0\" \"$@\" & p=$!; "
            "if \"$closer\" \"$title\" %2; then wait $p; else kill $p; wait $p; exit 99; fi")
            .arg(kProgramTimeoutSeconds)
            .arg(kWindowTimeoutMs);
    QStringList xvfbArguments{QStringLiteral("-a"),
                              QStringLiteral("-s"),
                              QStringLiteral("-screen 0 640x480x24"),
                              QStringLiteral("sh"),
                              QStringLiteral("-c"),
                              script,
                              program,
                              closer,
                              title};
    xvfbArguments += arguments;
    run.start(XvfbRunPath(), xvfbArguments);
    VirtualXRun result;
    result.finished = run.waitForFinished(kRunTimeoutMs);
    if (!result.finished) {
        run.kill();
        run.waitForFinished();
    }
    result.normalExit = run.exitStatus() == QProcess::NormalExit;
    result.exitCode = run.exitCode();
    result.output = run.readAll().toStdString();
    return result;
}
