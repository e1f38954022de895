// SPDX-License-Identifier: MIT
#pragma once

// A session bus of the test's own (dbus-daemon with no service folders, so
// nothing starts on demand) with the fake notification service on it
// (fake_notification_service.cpp), and what the fake was asked.

#include "tests/support/child_process.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

// One Notify call as the fake received it.
struct NotifyCall {
    QString app;
    uint replaces = 0;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QMap<QString, QString> hints;
    int timeout = 0;
    uint number = 0; // what the fake answered
};

class PrivateNotificationBus {
public:
    // Starts the bus and the fake; isValid() tells whether both came up.
    PrivateNotificationBus();
    ~PrivateNotificationBus();
    PrivateNotificationBus(const PrivateNotificationBus&) = delete;
    PrivateNotificationBus& operator=(const PrivateNotificationBus&) = delete;

    bool isValid() const { return m_fake != nullptr; }
    // Why not, when not.
    const std::string& error() const { return m_error; }
    // The value for DBUS_SESSION_BUS_ADDRESS.
    const std::string& address() const { return m_address; }

    // The next call the fake writes down, if one comes within timeoutMs.
    std::optional<NotifyCall> nextCall(int timeoutMs);
    // Has the fake emit ActionInvoked, as a click on the notification does.
    bool invoke(uint number, const QString& action);
    // Has the fake emit NotificationClosed, as the player closing it does.
    bool close(uint number);
    // Ends the fake: the bus goes on without a notification service.
    void stopService();

private:
    bool control(const QString& method, const QVariantList& arguments);

    QTemporaryDir m_dir;
    std::unique_ptr<ChildProcess> m_daemon;
    std::unique_ptr<ChildProcess> m_fake;
    std::string m_address;
    std::string m_error;
};
