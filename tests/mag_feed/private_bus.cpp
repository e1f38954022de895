// SPDX-License-Identifier: MIT
#include "tests/mag_feed/private_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>

#include <csignal>
#include <sys/wait.h>

#ifndef FAKE_NOTIFICATION_SERVICE
#error "FAKE_NOTIFICATION_SERVICE must name the fake service program"
#endif

namespace {

// Runs a dbus-daemon and a fake notification service as child processes and talks to the fake over
// two routes. What the fake was asked comes back as lines on its standard output, which nextCall()
// parses; invoke() and close() go the other way, as D-Bus calls sent through control(). The
// constructor works in a fixed order, since the daemon needs its configuration file and the fake
// needs the daemon's address. The first step that fails sets m_error and ends the construction.
constexpr int kStartTimeoutMs = 30000;
// QtDBus keeps connections by name for the whole process, so control() and the destructor must use
// the same one.
constexpr char kControlConnection[] = "talvenik-test-control";

// Session bus rules without the system's service folders: a name is owned
// only by whoever takes it, and nothing is started to take it.
constexpr char kConfig[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateNotificationBus::PrivateNotificationBus() {
    const std::string daemon = FindProgram("dbus-daemon");
    if (daemon.empty()) {
        m_error = "dbus-daemon is not installed (scripts/install-deps installs dbus)";
        return;
    }
    if (!m_dir.isValid()) {
        m_error = "no temporary folder";
        return;
    }
    const QString config = m_dir.filePath(QStringLiteral("session.conf"));
    {
        // The scope closes the file, which flushes it to disk before the daemon reads it.
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QString::fromLatin1(kConfig).arg(m_dir.path()).toUtf8()) < 0) {
            m_error = "cannot write the bus configuration";
            return;
        }
    }
    ChildProcess::Options options;
    options.captureStdout = true;
    m_daemon = std::make_unique<ChildProcess>(
        std::vector<std::string>{daemon, "--config-file=" + QFile::encodeName(config).toStdString(),
                                 "--nofork", "--nopidfile", "--print-address=1"},
        options);
    // The configuration names only a folder for the socket, so the full address is known once the
    // daemon prints it on descriptor 1, hence the captured output.
    m_address = m_daemon->started() ? m_daemon->readLine(kStartTimeoutMs) : std::string();
    if (m_address.empty()) {
        m_error = "dbus-daemon did not start";
        return;
    }
    ChildProcess::Options fakeOptions;
    fakeOptions.captureStdout = true;
    fakeOptions.env = {{"DBUS_SESSION_BUS_ADDRESS", m_address}, {"QT_QPA_PLATFORM", "offscreen"}};
    auto fake = std::make_unique<ChildProcess>(std::vector<std::string>{FAKE_NOTIFICATION_SERVICE},
                                               fakeOptions);
    // Waiting for "ready" keeps a caller from using the bus before the fake has reported in.
    if (!fake->started() || fake->readLine(kStartTimeoutMs) != "ready") {
        m_error = "the fake notification service did not come up";
        return;
    }
    // Set last, so isValid() stays false after any earlier return.
    m_fake = std::move(fake);
}

// Runs before the members are destroyed, so the control connection is dropped while the daemon is
// still there.
PrivateNotificationBus::~PrivateNotificationBus() {
    QDBusConnection::disconnectFromBus(QLatin1String(kControlConnection));
}

std::optional<NotifyCall> PrivateNotificationBus::nextCall(int timeoutMs) {
    if (!m_fake)
        return std::nullopt;
    // The calls come from this process's own event loop: it runs meanwhile.
    QDeadlineTimer deadline(timeoutMs);
    std::string line;
    // Each round gives the event loop and the fake's output up to 10 ms apiece. With a timeout of
    // 0 the loop body never runs and the result is empty.
    while (line.empty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        line = m_fake->readLine(10);
    }
    const QStringList fields = QString::fromStdString(line).split('\t');
    // A timeout leaves an empty line, which splits into one field and is turned away here too.
    if (fields.size() != 10 || fields[0] != QLatin1String("Notify"))
        return std::nullopt;
    NotifyCall call;
    call.app = fields[1];
    call.replaces = fields[2].toUInt();
    call.icon = fields[3];
    call.summary = fields[4];
    call.body = fields[5];
    call.actions = fields[6].split(',', Qt::SkipEmptyParts);
    // Only the first '=' separates: "a=b=c" gives key "a" and value "b=c". A repeated key keeps
    // its last value.
    for (const QString& hint : fields[7].split(',', Qt::SkipEmptyParts))
        call.hints.insert(hint.section('=', 0, 0), hint.section('=', 1));
    call.timeout = fields[8].toInt();
    call.number = fields[9].toUInt();
    return call;
}

bool PrivateNotificationBus::invoke(uint number, const QString& action) {
    return control(QStringLiteral("Invoke"), {number, action});
}

bool PrivateNotificationBus::close(uint number) {
    return control(QStringLiteral("Close"), {number});
}

// Afterwards isValid() is false and nextCall() returns nothing at once; a second call does
// nothing.
void PrivateNotificationBus::stopService() {
    if (!m_fake)
        return;
    m_fake->kill(SIGKILL);
    m_fake->waitForExit(kStartTimeoutMs);
    m_fake.reset();
}

bool PrivateNotificationBus::control(const QString& method, const QVariantList& arguments) {
    // A connection of the test's own, apart from the session bus that the
    // code under test uses.
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(m_address),
                                                        QLatin1String(kControlConnection));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/control"),
        QStringLiteral("talvenik.test.FakeNotifications"), method);
    call.setArguments(arguments);
    // Blocks until an answer or an error; an error, such as nobody owning the name, gives false.
    return bus.call(call).type() == QDBusMessage::ReplyMessage;
}
