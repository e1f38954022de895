// SPDX-License-Identifier: MIT
#include "tests/mag_feed/private_pulse.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <sys/stat.h>
#include <vector>

namespace {
// Starts a PulseAudio server from a generated script and waits for its socket to appear. All its
// files lie in one temporary folder, and m_server is kept only if the start succeeds, which is
// what isValid() reports.
constexpr int kStartTimeoutMs = 30000;
} // namespace

PrivatePulseServer::PrivatePulseServer() {
    const std::string pulseaudio = FindProgram("pulseaudio");
    m_parec = QString::fromStdString(FindProgram("parec"));
    if (pulseaudio.empty() || m_parec.isEmpty()) {
        m_error = "pulseaudio or parec is not installed (scripts/install-deps installs "
                  "pulseaudio and pulseaudio-utils)";
        return;
    }
    // Set in advance for every return below; only the success path clears it.
    m_error = "PulseAudio did not start here";
    if (!m_dir.isValid())
        return;
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    m_socket = m_dir.filePath(QStringLiteral("native")).toStdString();
    const QString script = m_dir.filePath(QStringLiteral("default.pa"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("load-module module-null-sink sink_name=alarm rate=44100\n"
               "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
               QByteArray::fromStdString(m_socket) +
               "\n"
               "set-default-sink alarm\n");
    // The file object lives until the constructor ends, so it is closed here for the server to
    // find the whole script.
    file.close();
    const std::string dir = QFile::encodeName(m_dir.path()).toStdString();
    ChildProcess::Options options;
    // Home and runtime paths point into the folder, away from the user's own configuration and
    // running server.
    options.env = {{"HOME", dir}, {"XDG_RUNTIME_DIR", dir}, {"PULSE_RUNTIME_PATH", dir}};
    m_server = std::make_unique<ChildProcess>(
        std::vector<std::string>{pulseaudio, "--daemonize=no", "-n", "-F",
                                 QFile::encodeName(script).toStdString(), "--exit-idle-time=-1",
                                 "--log-level=error"},
        options);
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Looks every 20 ms and gives up early if the server exits, rather than using up the 30
    // seconds.
    while (m_server->started() && !m_server->waitForExit(0) && !deadline.hasExpired()) {
        if (QFile::exists(QString::fromStdString(m_socket))) {
            m_error.clear();
            return;
        }
        QThread::msleep(20);
    }
    m_server.reset();
}
