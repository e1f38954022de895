// SPDX-License-Identifier: MIT
#pragma once

// The desktop's accessibility bus for a test, as a screen reader finds it: a
// session bus of the test's own (dbus-daemon), whose activation starts the
// accessibility bus launcher, on whose bus the registry starts in turn.
// Everything it started ends with the session bus, when the object goes.
// And a reader of what applications show on that bus (AT-SPI), the way a
// screen reader reads it.

#include "tests/support/child_process.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AccessibilityBus {
public:
    // Starts the session bus; the launcher and the registry see `display`
    // and keep their sockets in `runtimeDir`, a private XDG_RUNTIME_DIR.
    // Needs no application object, so that a test can start it before the
    // toolkit looks for a bus.
    AccessibilityBus(const std::string& display, const std::string& runtimeDir);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Starts the accessibility bus and turns accessibility on, as a screen
    // reader does when it starts. Needs the application object. False, with
    // failure() saying why, when either cannot be had.
    bool enable();

    bool started() const { return !m_sessionAddress.empty(); }
    // For DBUS_SESSION_BUS_ADDRESS.
    const std::string& sessionAddress() const { return m_sessionAddress; }
    // The accessibility bus, once enabled.
    const QString& accessibilityAddress() const { return m_accessibilityAddress; }
    const std::string& failure() const { return m_failure; }

private:
    std::unique_ptr<ChildProcess> m_daemon;
    std::string m_sessionAddress;
    QString m_accessibilityAddress;
    std::string m_failure;
};

// One object of an application on the accessibility bus.
struct AtspiObject {
    QString service;
    QString path;
    bool isValid() const { return !service.isEmpty() && !path.isEmpty(); }
};

// Reads the objects on the accessibility bus, by the interfaces a screen
// reader uses: org.a11y.atspi.Accessible, Value, Text and Action.
class AtspiReader {
public:
    explicit AtspiReader(const QString& accessibilityAddress);
    ~AtspiReader();
    AtspiReader(const AtspiReader&) = delete;
    AtspiReader& operator=(const AtspiReader&) = delete;

    bool isConnected() const { return m_bus.isConnected(); }

    // The applications the registry knows.
    std::vector<AtspiObject> applications() const;
    std::vector<AtspiObject> children(const AtspiObject& object) const;
    QString roleName(const AtspiObject& object) const;
    QString name(const AtspiObject& object) const;
    QString description(const AtspiObject& object) const;
    // The AT-SPI states set (ATSPI_STATE_*), by number.
    std::vector<int> states(const AtspiObject& object) const;
    QStringList interfaces(const AtspiObject& object) const;
    // The Value interface's current value, or nothing without one.
    std::optional<double> currentValue(const AtspiObject& object) const;
    // The whole text of the Text interface, or nothing without one.
    std::optional<QString> text(const AtspiObject& object) const;
    QStringList actionNames(const AtspiObject& object) const;

    // The object's parent, or an invalid one at the top.
    AtspiObject parent(const AtspiObject& object) const;

    // The first object below `from`, depth first, whose role name and name are these.
    AtspiObject find(const AtspiObject& from, const QString& roleName, const QString& name) const;

    // Asks the registry to have applications tell of every object that takes
    // the focus, as a screen reader does, and notes them from now on. Menus
    // hang on no window: a screen reader meets them through their focused
    // items. An application learns of the listener when it starts, or soon
    // after.
    bool listenForFocus();
    // The objects that took the focus since listenForFocus(), oldest first.
    const std::vector<AtspiObject>& focused() const;

    // AT-SPI state numbers this project's tests look at.
    static constexpr int kStateFocusable = 11;
    static constexpr int kStateFocused = 12;
    static constexpr int kStateSensitive = 24;
    static constexpr int kStateShowing = 25;

private:
    class FocusListener;

    QDBusConnection m_bus;
    QString m_connectionName;
    std::unique_ptr<FocusListener> m_focus;
};
