// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace talvenik {

// A desktop notification that the program keeps up to date, shown by the
// freedesktop notification service (org.freedesktop.Notifications) on the
// session bus. Each show() replaces the notification this object showed
// before, so an alarm that repeats leaves one notification on the desktop,
// not a pile of them.
//
// Nothing here waits on the bus, neither the window nor the program's exit:
// the connection is made the first time something is shown, and every call
// on it, joining the bus included, is asynchronous. Without a session bus,
// without a notification service on it, or with a bus that does not answer
// within a few seconds, show() does nothing, at no cost to the window, and
// nothing is reported; a later show() tries again.
class DesktopNotification : public QObject {
    Q_OBJECT
public:
    // The application's name and icon (a theme icon's name, as the desktop
    // entry's Icon gives it, which is also the desktop entry's name) go with
    // every notification; actionLabel names the click on it, for services that
    // show the default action as a button.
    DesktopNotification(const QString& appName, const QString& iconName, const QString& actionLabel,
                        QObject* parent = nullptr);
    ~DesktopNotification() override;

    // Shows, or replaces, this object's notification. Returns at once.
    void show(const QString& summary, const QString& body);

signals:
    // The player clicked the notification (its default action).
    void activated();

private slots:
    // The service's signals, which come to every client on the bus.
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    enum class Bus {
        None,     // not connected
        Greeting, // connected, waiting for the bus daemon to answer
        Ready,    // a member of the bus
    };

    bool openBus();
    void greeted(bool answered);
    void closeBus();
    void send();
    void replied(bool valid, quint32 id);

    QString m_appName;
    QString m_iconName;
    QString m_actionLabel;
    QString m_summary;
    QString m_body;
    // The name of this object's connection among the process's.
    QString m_connectionName;
    Bus m_bus = Bus::None;
    // Counts the connections made: an answer that comes on one closed since
    // is not for the one open now.
    quint64 m_generation = 0;
    quint32 m_id = 0;       // the service's number for the one shown; 0 for none
    bool m_waiting = false; // for the service to tell the number of the latest
    bool m_pending = false; // texts to send once the bus or the number is there
};

} // namespace talvenik
