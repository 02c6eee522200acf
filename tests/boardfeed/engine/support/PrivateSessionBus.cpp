/*
 * Runs a dbus-daemon of the test's own, makes it the session bus of this process and can play the
 * desktop's notification service on it. The constructor writes a configuration, starts the daemon
 * and waits for the address it prints; only then is DBUS_SESSION_BUS_ADDRESS changed, so code that
 * finds the bus by that variable must connect afterwards. If a step fails, a text is kept in
 * failure_ and the environment stays untouched. The recorder is handed the address and joins over
 * a named connection of its own.
 */
#include "PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace enginetest {

namespace {

constexpr int kStartBoundMs = 60000; // a loaded machine may take long; the daemon answers at once

QString daemonPath() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }

// A session bus that anyone of this user may use and own any name on, and nothing else: no
// service activation, no file of the system included.
QByteArray configuration(const QString& socketPath)
{
    return QStringLiteral("<busconfig>\n"
                          "  <type>session</type>\n"
                          "  <listen>unix:path=%1</listen>\n"
                          "  <auth>EXTERNAL</auth>\n"
                          "  <policy context=\"default\">\n"
                          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                          "    <allow eavesdrop=\"true\"/>\n"
                          "    <allow own=\"*\"/>\n"
                          "  </policy>\n"
                          "</busconfig>\n")
        .arg(socketPath)
        .toUtf8();
}

} // namespace

// The constructor starts the program found by the same lookup, so a test can ask here first
// whether a bus is possible.
bool PrivateSessionBus::daemonInstalled() { return !daemonPath().isEmpty(); }

PrivateSessionBus::PrivateSessionBus(const std::string& folder)
{
    const QString root = QString::fromStdString(folder);
    QDir().mkpath(root);
    const QString configPath = root + QStringLiteral("/session.conf");
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(configuration(root + QStringLiteral("/bus"))) < 0) {
        failure_ = QStringLiteral("cannot write ") + configPath;
        return;
    }
    // Closing writes out what QFile still buffers; the daemon reads the file as soon as it starts.
    config.close();
    daemon_.setStandardErrorFile(root + QStringLiteral("/dbus-daemon.log"));
    // Without forking, the daemon stays the child that daemon_ holds, so the destructor can stop
    // it. The address comes on standard output, which is why standard error goes to a file.
    daemon_.start(daemonPath(), {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                                 QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
    // One read may bring only part of the line, so the wait repeats until a whole line is there.
    // It ends early when the daemon exits or a single wait passes its 60 seconds; the address is
    // then usually empty.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(kStartBoundMs)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty()) {
        failure_ = QStringLiteral("dbus-daemon gave no address: ") + daemon_.errorString();
        return;
    }
    // Held as a member, this puts the old address back after the destructor's body has stopped the
    // daemon.
    named_ = std::make_unique<SessionBusAddress>(address_);
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (daemon_.state() == QProcess::NotRunning)
        return;
    // A polite stop first, then a kill if it does not end in time. The last wait lets the killed
    // process finish before QProcess is destroyed, and returns at once if it has already ended.
    daemon_.terminate();
    if (!daemon_.waitForFinished(kStartBoundMs))
        daemon_.kill();
    daemon_.waitForFinished(kStartBoundMs);
}

QStringList PrivateSessionBus::names() const
{
    const QString name = QStringLiteral("test-bus-listing");
    QStringList listed;
    {
        // The connection object must be gone before disconnectFromBus, since Qt keeps a connection
        // open while a copy of it exists; hence the inner block. A failed call gives an empty
        // list.
        const QDBusConnection bus = QDBusConnection::connectToBus(address_, name);
        const QDBusReply<QStringList> reply = bus.interface()->registeredServiceNames();
        listed = reply.value();
        listed.removeAll(bus.baseService()); // not the asker itself
    }
    QDBusConnection::disconnectFromBus(name);
    return listed;
}

// qgetenv gives an empty value both for an unset and for an empty variable, so wasSet_ keeps them
// apart and the destructor can restore either. Nested objects must end in reverse order.
SessionBusAddress::SessionBusAddress(const QString& address)
    : before_(qgetenv("DBUS_SESSION_BUS_ADDRESS")), wasSet_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
}

SessionBusAddress::~SessionBusAddress()
{
    if (wasSet_)
        qputenv("DBUS_SESSION_BUS_ADDRESS", before_);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

NotificationRecorder::NotificationRecorder(const QString& busAddress, const QStringList& capabilities)
    : connectionName_(QStringLiteral("test-notification-service")), capabilities_(capabilities)
{
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName_);
    // The object is registered before the name is claimed, so a caller that sees the service also
    // finds its object. A failed step skips the rest and leaves registered_ false.
    registered_ =
        bus.isConnected() &&
        bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots) &&
        bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

NotificationRecorder::~NotificationRecorder() { QDBusConnection::disconnectFromBus(connectionName_); }

// The id returned is the count so far, so the first is 1 and none is 0. The id of a notice to
// replace is ignored: a replacement is recorded as one more notice.
uint NotificationRecorder::Notify(const QString& appName, uint, const QString& appIcon, const QString& summary,
                                  const QString& body, const QStringList&, const QVariantMap&, int)
{
    notices_.push_back({appName, appIcon, summary, body});
    return static_cast<uint>(notices_.size());
}

} // namespace enginetest
