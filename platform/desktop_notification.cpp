// SPDX-License-Identifier: MIT
#include "platform/desktop_notification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>

namespace talvenik {

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// The action a click on the notification itself invokes.
constexpr char kDefaultAction[] = "default";

// The session bus as every notification of the program sees it: connected
// once, on a pool thread, since connecting means talking to the bus daemon,
// and a bus that is slow to answer must not hold up a window. The service's
// signals come in here and go out to each notification, which picks its own
// by number. Lives on the application's thread, as long as the application.
class NotificationBus : public QObject {
    Q_OBJECT
public:
    enum class State { NotConnected, Connecting, Ready, Missing };

    static NotificationBus* instance() {
        static QPointer<NotificationBus> bus;
        if (!bus && QCoreApplication::instance())
            bus = new NotificationBus(QCoreApplication::instance());
        return bus;
    }

    State state() const { return m_state; }
    const QDBusConnection& connection() const { return m_connection; }

    void connectInBackground() {
        if (m_state != State::NotConnected)
            return;
        m_state = State::Connecting;
        NotificationBus* self = this; // outlives the pool, which the application's end waits for
        QThreadPool::globalInstance()->start([self] {
            QDBusConnection bus = QDBusConnection::sessionBus();
            // From any sender: naming the service would have the connection
            // ask the bus for its owner and wait for the answer.
            const bool ready =
                bus.isConnected() &&
                bus.connect(QString(), QLatin1String(kPath), QLatin1String(kInterface),
                            QStringLiteral("ActionInvoked"), self,
                            SLOT(onActionInvoked(uint, QString))) &&
                bus.connect(QString(), QLatin1String(kPath), QLatin1String(kInterface),
                            QStringLiteral("NotificationClosed"), self,
                            SLOT(onNotificationClosed(uint, uint)));
            QMetaObject::invokeMethod(
                self, [self, bus, ready] { self->connected(bus, ready); }, Qt::QueuedConnection);
        });
    }

signals:
    void ready();
    void actionInvoked(quint32 id, const QString& action);
    void closed(quint32 id);

private slots:
    void onActionInvoked(uint id, const QString& action) { emit actionInvoked(id, action); }
    void onNotificationClosed(uint id, uint /*reason*/) { emit closed(id); }

private:
    using QObject::QObject;

    void connected(const QDBusConnection& bus, bool ready) {
        m_connection = bus;
        m_state = ready ? State::Ready : State::Missing;
        if (ready)
            emit this->ready();
    }

    State m_state = State::NotConnected;
    QDBusConnection m_connection{QString()};
};

} // namespace

DesktopNotification::DesktopNotification(const QString& appName, const QString& iconName,
                                         const QString& actionLabel, QObject* parent)
    : QObject(parent), m_appName(appName), m_iconName(iconName), m_actionLabel(actionLabel) {}

void DesktopNotification::show(const QString& summary, const QString& body) {
    NotificationBus* bus = NotificationBus::instance();
    if (!bus || bus->state() == NotificationBus::State::Missing)
        return;
    m_summary = summary;
    m_body = body;
    m_pending = true;
    // Once for the object's life (the connections are unique), from the
    // first notification on: an object that shows nothing costs nothing.
    connect(bus, &NotificationBus::ready, this, &DesktopNotification::send, Qt::UniqueConnection);
    connect(bus, &NotificationBus::actionInvoked, this, &DesktopNotification::actionInvoked,
            Qt::UniqueConnection);
    connect(bus, &NotificationBus::closed, this, &DesktopNotification::closed,
            Qt::UniqueConnection);
    bus->connectInBackground();
    send();
}

void DesktopNotification::send() {
    NotificationBus* bus = NotificationBus::instance();
    // The number of the one to replace comes with the answer to the last
    // call: until then, only the latest texts wait.
    if (!bus || bus->state() != NotificationBus::State::Ready || !m_pending || m_waiting)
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
    auto* watcher = new QDBusPendingCallWatcher(bus->connection().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                finished->deleteLater();
                replied(reply.isValid(), reply.isValid() ? reply.value() : 0);
            });
}

void DesktopNotification::replied(bool valid, quint32 id) {
    m_waiting = false;
    if (valid)
        m_id = id;
    send();
}

void DesktopNotification::actionInvoked(quint32 id, const QString& action) {
    if (id != 0 && id == m_id && action == QLatin1String(kDefaultAction))
        emit activated();
}

void DesktopNotification::closed(quint32 id) {
    // Gone from the desktop: the next one is shown anew, not as a replacement.
    if (id != 0 && id == m_id)
        m_id = 0;
}

} // namespace talvenik

#include "desktop_notification.moc"
