// SPDX-License-Identifier: MIT
#include "tests/support/virtual_x.h"

#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

VirtualXServer::VirtualXServer() {
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number once it takes clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (m_pid > 0 && number.find('\n') == std::string::npos && ::poll(&p, 1, 30000) > 0) {
        char buffer[16];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    if (number.find('\n') != std::string::npos)
        m_display = ":" + number.substr(0, number.find('\n'));
}

VirtualXServer::~VirtualXServer() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}
