// SPDX-License-Identifier: MIT
// A stand-in for the desktop's notification service, for the tests: owns
// org.freedesktop.Notifications on the session bus that DBUS_SESSION_BUS_ADDRESS
// names, answers Notify as a real service does (a new number, or the number
// it was asked to replace) and writes every call on one line of its standard
// output:
//
//   ready
//   Notify <TAB> app <TAB> replaces <TAB> icon <TAB> summary <TAB> body
//          <TAB> actions (comma-separated) <TAB> hints (key=value, comma-separated)
//          <TAB> timeout <TAB> number
//
// The tests make it act as the player would: the method Invoke(number,
// action) of the interface talvenik.test.FakeNotifications at /control emits
// ActionInvoked, as a click on the notification does; Close(number) emits
// NotificationClosed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace {

constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";

void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void Emit(const QString& member, const QVariantList& arguments) {
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(kPath), QLatin1String(kInterface), member);
    signal.setArguments(arguments);
    QDBusConnection::sessionBus().send(signal);
}

class Service : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout) {
        const uint number = replaces != 0 ? replaces : ++m_last;
        QStringList hintTexts;
        for (auto it = hints.cbegin(); it != hints.cend(); ++it)
            hintTexts << it.key() + QLatin1Char('=') + it.value().toString();
        Say(QStringList{QStringLiteral("Notify"), app, QString::number(replaces), icon, summary,
                        body, actions.join(QLatin1Char(',')), hintTexts.join(QLatin1Char(',')),
                        QString::number(timeout), QString::number(number)}
                .join(QLatin1Char('\t')));
        return number;
    }
    void CloseNotification(uint number) {
        Emit(QStringLiteral("NotificationClosed"), {number, 3u});
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

private:
    uint m_last = 0;
};

class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "talvenik.test.FakeNotifications")
public slots:
    void Invoke(uint number, const QString& action) {
        Emit(QStringLiteral("ActionInvoked"), {number, action});
    }
    void Close(uint number) { Emit(QStringLiteral("NotificationClosed"), {number, 2u}); }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Service service;
    Control control;
    if (!bus.isConnected() ||
        !bus.registerObject(QLatin1String(kPath), &service, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(QStringLiteral("/control"), &control,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QLatin1String(kInterface))) {
        std::fprintf(stderr, "fake_notification_service: cannot take the service name\n");
        return 1;
    }
    Say(QStringLiteral("ready"));
    return application.exec();
}

#include "fake_notification_service.moc"
