// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace talvenik {

// A desktop notification that one window keeps up to date, shown by the
// freedesktop notification service (org.freedesktop.Notifications) on the
// session bus. Each show() replaces the notification this object showed
// before, so an alarm that repeats leaves one notification on the desktop,
// not a pile of them.
//
// Nothing here waits on the bus: the connection is made on a pool thread the
// first time something is shown, and every call to the service is
// asynchronous. Without a session bus, or without a notification service on
// it, show() does nothing, at no cost to the window, and nothing is reported.
class DesktopNotification : public QObject {
    Q_OBJECT
public:
    // The application's name and icon (a theme icon's name, as the desktop
    // entry's Icon gives it, which is also the desktop entry's name) go with
    // every notification; actionLabel names the click on it, for services that
    // show the default action as a button.
    DesktopNotification(const QString& appName, const QString& iconName, const QString& actionLabel,
                        QObject* parent = nullptr);

    // Shows, or replaces, this object's notification. Returns at once.
    void show(const QString& summary, const QString& body);

signals:
    // The player clicked the notification (its default action).
    void activated();

private:
    void send();
    void replied(bool valid, quint32 id);
    void actionInvoked(quint32 id, const QString& action);
    void closed(quint32 id);

    QString m_appName;
    QString m_iconName;
    QString m_actionLabel;
    QString m_summary;
    QString m_body;
    quint32 m_id = 0;       // the service's number for the one shown; 0 for none
    bool m_waiting = false; // for the service to tell the number of the latest
    bool m_pending = false; // texts to send once the bus or the number is there
};

} // namespace talvenik
