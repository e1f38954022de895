// SPDX-License-Identifier: MIT
#include "tests/support/accessibility_bus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUuid>

#include <csignal>

namespace {

// Gives a test its own session bus and accessibility bus, and reads what applications show there.
// AccessibilityBus starts dbus-daemon and keeps the address it prints; enable() asks that bus for
// the accessibility bus's address, which an AtspiReader then connects to. The reader's questions
// are blocking calls through Call(), whose replies Property(), Answer() and Objects() turn into
// values. A failed question gives an empty or invalid value. Focus works the other way round:
// listenForFocus() subscribes, and the list behind focused() grows as signals are delivered.
constexpr const char* kBusService = "org.a11y.Bus";
constexpr const char* kBusPath = "/org/a11y/bus";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// Starting the launcher, its bus and the registry on a loaded machine.
constexpr int kCallTimeoutMs = 60000;

QDBusMessage Call(const QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& method, const QVariantList& args = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(args);
    // Block waits without running the event loop, so no focus signal is handled in the middle of a
    // read. A failure or timeout comes back as a message too, of a type other than ReplyMessage.
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

// What a call answered; nothing for an error, such as an object that is gone.
QVariantList Answer(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QVariantList();
}

QVariant Property(const QDBusConnection& bus, const AtspiObject& object, const char* interface,
                  const char* property) {
    const QDBusMessage reply =
        Call(bus, object.service, object.path, QLatin1String(kProperties), QStringLiteral("Get"),
             {QLatin1String(interface), QLatin1String(property)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get wraps the value in one variant, which comes off here. A string is then ready to use, but
    // a structure is still a QDBusArgument for the caller to take apart, as parent() does.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// An a(so) reply: the objects' services and paths.
std::vector<AtspiObject> Objects(const QDBusMessage& reply) {
    std::vector<AtspiObject> objects;
    const QVariantList answer = Answer(reply);
    // Qt hands over an array of structures as a raw QDBusArgument; a reply of another type gives
    // the same empty list as an error.
    if (answer.isEmpty() || answer.constFirst().userType() != qMetaTypeId<QDBusArgument>())
        return objects;
    // Has to be const: that picks the overloads of beginStructure() and its kin that read, where a
    // non-const argument would start writing.
    const QDBusArgument list = answer.constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        objects.push_back({service, path.path()});
    }
    list.endArray();
    return objects;
}

} // namespace

AccessibilityBus::AccessibilityBus(const std::string& display, const std::string& runtimeDir) {
    const std::string daemon = FindProgram("dbus-daemon");
    if (daemon.empty()) {
        m_failure = "dbus-daemon is not installed (scripts/install-deps installs it)";
        return;
    }
    ChildProcess::Options options;
    // The services the daemon activates inherit these. Setting XDG_RUNTIME_DIR also keeps
    // ChildProcess from making a runtime folder of its own.
    options.env = {{"DISPLAY", display}, {"XDG_RUNTIME_DIR", runtimeDir}};
    options.captureStdout = true;
    // With --nofork the daemon stays the process that m_daemon holds, so the destructor's signal
    // reaches it. The address goes to descriptor 1, the pipe that captureStdout opens.
    m_daemon =
        std::make_unique<ChildProcess>(std::vector<std::string>{daemon, "--session", "--nofork",
                                                                "--nopidfile", "--print-address=1"},
                                       options);
    if (!m_daemon->started()) {
        m_failure = "dbus-daemon did not start";
        return;
    }
    m_sessionAddress = m_daemon->readLine(30000);
    if (m_sessionAddress.empty())
        m_failure = "dbus-daemon gave no address";
}

AccessibilityBus::~AccessibilityBus() {
    // The launcher, its bus and the registry end with the session bus.
    if (m_daemon && m_daemon->started() && !m_daemon->exited()) {
        // SIGTERM lets the daemon shut down by itself; if it outlasts the 10 seconds,
        // ChildProcess's destructor sends SIGKILL.
        m_daemon->kill(SIGTERM);
        m_daemon->waitForExit(10000);
    }
}

bool AccessibilityBus::enable() {
    if (!started())
        return false;
    const QString name = QStringLiteral("talvenik-test-session");
    {
        // A connection stays open while a QDBusConnection refers to it, so the enclosing block
        // ends this one before disconnectFromBus() gives up the name.
        const QDBusConnection session =
            QDBusConnection::connectToBus(QString::fromStdString(m_sessionAddress), name);
        if (!session.isConnected()) {
            m_failure = "cannot connect to the test's session bus";
        } else {
            // Asking for the address starts the launcher and its bus.
            const QDBusMessage address =
                Call(session, QLatin1String(kBusService), QLatin1String(kBusPath),
                     QLatin1String(kBusService), QStringLiteral("GetAddress"));
            if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
                m_failure = "the accessibility bus launcher (at-spi2-core) did not answer: " +
                            address.errorMessage().toStdString();
            } else {
                // What a screen reader sets when it starts.
                const QDBusMessage on =
                    Call(session, QLatin1String(kBusService), QLatin1String(kBusPath),
                         QLatin1String(kProperties), QStringLiteral("Set"),
                         {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
                          QVariant::fromValue(QDBusVariant(true))});
                // The address is stored only once this call has succeeded too, because an empty
                // address is what the check further down takes as failure.
                if (on.type() != QDBusMessage::ReplyMessage)
                    m_failure =
                        "accessibility could not be turned on: " + on.errorMessage().toStdString();
                else
                    m_accessibilityAddress = address.arguments().constFirst().toString();
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    if (m_accessibilityAddress.isEmpty())
        return false;
    // The registry starts on the first call for it.
    const QString probe = QStringLiteral("talvenik-test-probe");
    // Only the type of the answer matters, not the children in it. The call waits for the registry
    // to be activated, so true from enable() means that the registry has answered.
    const QDBusMessage root =
        Call(QDBusConnection::connectToBus(m_accessibilityAddress, probe), QLatin1String(kRegistry),
             QLatin1String(kRootPath), QLatin1String(kAccessible), QStringLiteral("GetChildren"));
    QDBusConnection::disconnectFromBus(probe);
    if (root.type() != QDBusMessage::ReplyMessage) {
        m_failure =
            "the accessibility registry did not start: " + root.errorMessage().toStdString();
        // Keeps accessibilityAddress() from handing out a bus that has no working registry.
        m_accessibilityAddress.clear();
        return false;
    }
    return true;
}

// Notes the objects whose "focused" state is set.
class AtspiReader::FocusListener : public QObject {
    Q_OBJECT
public:
    // In order of arrival; an object that takes the focus twice is here twice.
    std::vector<AtspiObject> objects;

public slots:
    // Takes the whole message because the object is identified by the sender and path in its
    // header, not by its arguments.
    void stateChanged(const QDBusMessage& message) {
        const QVariantList args = message.arguments();
        // The arguments start with the state's name and its new value: "focused", 1 is noted,
        // while "focused", 0 (focus lost) or "showing", 1 is passed over.
        if (args.size() >= 2 && args.at(0).toString() == QLatin1String("focused") &&
            args.at(1).toInt() == 1)
            objects.push_back({message.service(), message.path()});
    }
};

// The UUID gives each reader a connection of its own, since connectToBus() returns the existing
// connection when a name is already in use.
AtspiReader::AtspiReader(const QString& accessibilityAddress)
    : m_bus(QString()),
      m_connectionName(QStringLiteral("talvenik-reader-") + QUuid::createUuid().toString()) {
    if (!accessibilityAddress.isEmpty())
        m_bus = QDBusConnection::connectToBus(accessibilityAddress, m_connectionName);
}

AtspiReader::~AtspiReader() {
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool AtspiReader::listenForFocus() {
    if (!m_focus)
        m_focus = std::make_unique<FocusListener>();
    // The empty service and path match any sender and any object. This comes before RegisterEvent
    // so that no event falls between the two; both are needed, one to receive the signals and one
    // to have applications send them.
    const bool connected = m_bus.connect(
        QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
        QStringLiteral("StateChanged"), m_focus.get(), SLOT(stateChanged(QDBusMessage)));
    const QDBusMessage registered =
        Call(m_bus, QLatin1String(kRegistry), QStringLiteral("/org/a11y/atspi/registry"),
             QLatin1String(kRegistry), QStringLiteral("RegisterEvent"),
             {QStringLiteral("object:state-changed:focused"), QStringList(), QString()});
    return connected && registered.type() == QDBusMessage::ReplyMessage;
}

const std::vector<AtspiObject>& AtspiReader::focused() const {
    // Gives the returned reference something to refer to before listenForFocus(). Afterwards it
    // refers to the live list, so iterators into it may not survive a run of the event loop.
    static const std::vector<AtspiObject> none;
    return m_focus ? m_focus->objects : none;
}

AtspiObject AtspiReader::parent(const AtspiObject& object) const {
    const QVariant value = Property(m_bus, object, kAccessible, "Parent");
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return {};
    const QDBusArgument reference = value.value<QDBusArgument>();
    QString service;
    QDBusObjectPath path;
    reference.beginStructure();
    reference >> service >> path;
    reference.endStructure();
    // AT-SPI writes "no object" as this path. Turning it into an invalid object lets a walk
    // upwards stop on isValid().
    if (path.path() == QLatin1String("/org/a11y/atspi/null"))
        return {};
    return {service, path.path()};
}

std::vector<AtspiObject> AtspiReader::applications() const {
    // The registry's root object has the applications as its children, so the ordinary question
    // answers this one too.
    return children({QLatin1String(kRegistry), QLatin1String(kRootPath)});
}

std::vector<AtspiObject> AtspiReader::children(const AtspiObject& object) const {
    return Objects(Call(m_bus, object.service, object.path, QLatin1String(kAccessible),
                        QStringLiteral("GetChildren")));
}

QString AtspiReader::roleName(const AtspiObject& object) const {
    const QVariantList answer =
        Answer(Call(m_bus, object.service, object.path, QLatin1String(kAccessible),
                    QStringLiteral("GetRoleName")));
    return answer.isEmpty() ? QString() : answer.constFirst().toString();
}

QString AtspiReader::name(const AtspiObject& object) const {
    // A failed read gives an empty string, just as an object without a name does.
    return Property(m_bus, object, kAccessible, "Name").toString();
}

QString AtspiReader::description(const AtspiObject& object) const {
    return Property(m_bus, object, kAccessible, "Description").toString();
}

std::vector<int> AtspiReader::states(const AtspiObject& object) const {
    const QVariantList answer =
        Answer(Call(m_bus, object.service, object.path, QLatin1String(kAccessible),
                    QStringLiteral("GetState")));
    std::vector<int> set;
    if (answer.isEmpty() || answer.constFirst().userType() != qMetaTypeId<QDBusArgument>())
        return set;
    QList<uint> words;
    answer.constFirst().value<QDBusArgument>() >> words;
    for (qsizetype w = 0; w < words.size(); ++w) {
        for (int bit = 0; bit < 32; ++bit) {
            // States are bits in 32-bit words, lowest first. A first word of 0x1800 has bits 11
            // and 12 set, so focusable and focused; bit 1 of the second word gives 1 * 32 + 1 =
            // 33.
            if (words[w] & (1u << bit))
                set.push_back(static_cast<int>(w) * 32 + bit);
        }
    }
    return set;
}

QStringList AtspiReader::interfaces(const AtspiObject& object) const {
    const QVariantList answer =
        Answer(Call(m_bus, object.service, object.path, QLatin1String(kAccessible),
                    QStringLiteral("GetInterfaces")));
    return answer.isEmpty() ? QStringList() : answer.constFirst().toStringList();
}

std::optional<double> AtspiReader::currentValue(const AtspiObject& object) const {
    if (!interfaces(object).contains(QStringLiteral("org.a11y.atspi.Value")))
        return std::nullopt;
    const QVariant value = Property(m_bus, object, "org.a11y.atspi.Value", "CurrentValue");
    if (!value.isValid())
        return std::nullopt;
    return value.toDouble();
}

std::optional<QString> AtspiReader::text(const AtspiObject& object) const {
    if (!interfaces(object).contains(QStringLiteral("org.a11y.atspi.Text")))
        return std::nullopt;
    // From offset 0 to -1, which stands for the end of the text.
    const QDBusMessage reply =
        Call(m_bus, object.service, object.path, QStringLiteral("org.a11y.atspi.Text"),
             QStringLiteral("GetText"), {0, -1});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().toString();
}

QStringList AtspiReader::actionNames(const AtspiObject& object) const {
    QStringList names;
    if (!interfaces(object).contains(QStringLiteral("org.a11y.atspi.Action")))
        return names;
    // A failed read converts to 0, so the loop is skipped and the list stays empty.
    const int count = Property(m_bus, object, "org.a11y.atspi.Action", "NActions").toInt();
    for (int i = 0; i < count; ++i) {
        const QVariantList answer =
            Answer(Call(m_bus, object.service, object.path, QStringLiteral("org.a11y.atspi.Action"),
                        QStringLiteral("GetName"), {i}));
        // An action whose name cannot be read is left out, so positions in the list match action
        // indexes only if every call answered.
        if (!answer.isEmpty())
            names << answer.constFirst().toString();
    }
    return names;
}

AtspiObject AtspiReader::find(const AtspiObject& from, const QString& role,
                              const QString& wanted) const {
    // Tests a child before going below it: with A holding A1 and A2, and B after A, the order is
    // A, A1, A2, B. `from` itself is not tested. Each object visited costs blocking calls, so a
    // search from a near ancestor is quicker.
    for (const AtspiObject& child : children(from)) {
        if (roleName(child) == role && name(child) == wanted)
            return child;
        if (const AtspiObject below = find(child, role, wanted); below.isValid())
            return below;
    }
    return {};
}

#include "accessibility_bus.moc"
