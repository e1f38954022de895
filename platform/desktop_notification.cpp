// SPDX-License-Identifier: MIT
#include "platform/desktop_notification.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>

namespace talvenik {

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// The action a click on the notification itself invokes.
constexpr char kDefaultAction[] = "default";

// The bus daemon itself.
constexpr char kBusService[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";
constexpr char kBusInterface[] = "org.freedesktop.DBus";
// A bus daemon answers in milliseconds, even on a loaded machine; one that
// has not answered by then counts as none until the next notification.
constexpr int kBusTimeoutMs = 5000;

// A value in a bus address: bytes other than these are written %XX.
QString AddressValue(const QByteArray& bytes) {
    QString value;
    for (const char c : bytes) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '/' || c == '.' ||
                           c == '\\' || c == '*';
        if (plain)
            value += QLatin1Char(c);
        else
            value +=
                QStringLiteral("%%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    }
    return value;
}

// The session bus's address as the desktop gives it: the variable its
// session sets, or else the bus socket in the user's runtime folder, where
// the systems without the variable keep it. Empty when there is neither: no
// bus is started for the program.
QString SessionBusAddress() {
    const QByteArray variable = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!variable.isEmpty())
        return QString::fromUtf8(variable);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return QString();
    const QByteArray socket = runtime + "/bus";
    const QFileInfo info(QFile::decodeName(socket));
    if (!info.exists() || info.isFile() || info.isDir())
        return QString();
    return QStringLiteral("unix:path=") + AddressValue(socket);
}

} // namespace

DesktopNotification::DesktopNotification(const QString& appName, const QString& iconName,
                                         const QString& actionLabel, QObject* parent)
    : QObject(parent), m_appName(appName), m_iconName(iconName), m_actionLabel(actionLabel),
      m_connectionName(
          QStringLiteral("talvenik-notification-%1").arg(reinterpret_cast<quintptr>(this), 0, 16)) {
}

DesktopNotification::~DesktopNotification() {
    closeBus();
}

void DesktopNotification::show(const QString& summary, const QString& body) {
    m_summary = summary;
    m_body = body;
    m_pending = true;
    if (m_bus == Bus::None && !openBus()) {
        m_pending = false;
        return;
    }
    send();
}

bool DesktopNotification::openBus() {
    if (!QCoreApplication::instance())
        return false;
    const QString address = SessionBusAddress();
    if (address.isEmpty())
        return false;
    // Opened as a connection to a peer, which only connects the socket.
    // Joining a bus the usual way (QDBusConnection::sessionBus() or
    // connectToBus()) waits for the daemon's answer on the toolkit's D-Bus
    // thread, and the program's exit waits for that thread: on a bus that
    // takes the connection and never answers, for as long as the bus library
    // waits (25 seconds). Here joining the bus (Hello) and asking for the
    // service's signals (AddMatch) are calls like any other, which nothing
    // waits for.
    QDBusConnection bus = QDBusConnection::connectToPeer(address, m_connectionName);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromPeer(m_connectionName);
        return false;
    }
    m_bus = Bus::Greeting;
    const QDBusMessage hello =
        QDBusMessage::createMethodCall(QLatin1String(kBusService), QLatin1String(kBusPath),
                                       QLatin1String(kBusInterface), QStringLiteral("Hello"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(hello, kBusTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation = m_generation](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (generation == m_generation)
                    greeted(!finished->isError());
            });
    return true;
}

void DesktopNotification::greeted(bool answered) {
    if (!answered) {
        closeBus();
        return;
    }
    QDBusConnection bus(m_connectionName);
    // From any sender: naming the service would have the connection ask the
    // bus for its owner and wait for the answer.
    bus.connect(QString(), QLatin1String(kPath), QLatin1String(kInterface),
                QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(QString(), QLatin1String(kPath), QLatin1String(kInterface),
                QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
    // A connection to a peer asks for no signals by itself; the daemon sends
    // the service's on once asked, before any answer to a later call.
    QDBusMessage match =
        QDBusMessage::createMethodCall(QLatin1String(kBusService), QLatin1String(kBusPath),
                                       QLatin1String(kBusInterface), QStringLiteral("AddMatch"));
    match << QStringLiteral("type='signal',path='%1',interface='%2'")
                 .arg(QLatin1String(kPath), QLatin1String(kInterface));
    bus.send(match);
    m_bus = Bus::Ready;
    send();
}

void DesktopNotification::closeBus() {
    if (m_bus == Bus::None)
        return;
    // Closing sends nothing and waits for nothing.
    QDBusConnection::disconnectFromPeer(m_connectionName);
    m_bus = Bus::None;
    ++m_generation;
    m_waiting = false;
    m_pending = false;
    m_id = 0;
}

void DesktopNotification::send() {
    // The number of the one to replace comes with the answer to the last
    // call: until then, only the latest texts wait.
    if (m_bus != Bus::Ready || !m_pending || m_waiting)
        return;
    m_pending = false;
    m_waiting = true;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                       QLatin1String(kInterface), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), m_iconName}};
    call << m_appName << m_id << m_iconName << m_summary << m_body
         << QStringList{QLatin1String(kDefaultAction), m_actionLabel} << hints
         << qint32(-1); // the service's own time on screen
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection(m_connectionName).asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation = m_generation](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (generation != m_generation)
                    return;
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError() && reply.error().type() == QDBusError::Disconnected) {
                    // The bus went away: the next notification looks for it anew.
                    closeBus();
                    return;
                }
                replied(reply.isValid(), reply.isValid() ? reply.value() : 0);
            });
}

void DesktopNotification::replied(bool valid, quint32 id) {
    m_waiting = false;
    if (valid)
        m_id = id;
    send();
}

void DesktopNotification::onActionInvoked(uint id, const QString& action) {
    if (id != 0 && id == m_id && action == QLatin1String(kDefaultAction))
        emit activated();
}

void DesktopNotification::onNotificationClosed(uint id, uint /*reason*/) {
    // Gone from the desktop: the next one is shown anew, not as a replacement.
    if (id != 0 && id == m_id)
        m_id = 0;
}

} // namespace talvenik
