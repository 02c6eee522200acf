#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// DBUS_SESSION_BUS_ADDRESS set to a value while this lives, put back afterwards.
class SessionBusAddress {
public:
    explicit SessionBusAddress(const QString& address);
    ~SessionBusAddress();
    SessionBusAddress(const SessionBusAddress&) = delete;
    SessionBusAddress& operator=(const SessionBusAddress&) = delete;

private:
    QByteArray before_;
    bool wasSet_;
};

// A session bus of the test's own: a dbus-daemon with its configuration and socket in the given
// folder, ended with this object. DBUS_SESSION_BUS_ADDRESS names it while this lives and is put
// back afterwards.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const std::string& folder);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon could not be started; why is in failure().
    QString address() const { return address_; }
    QString failure() const { return failure_; }
    // The names on the bus, as the bus itself lists them.
    QStringList names() const;

    static bool daemonInstalled();

private:
    QProcess daemon_;
    QString address_;
    QString failure_;
    std::unique_ptr<SessionBusAddress> named_;
};

// A notification service of the test's own on a bus: owns org.freedesktop.Notifications,
// answers GetCapabilities with the capabilities it is given and records every Notify it is sent.
class NotificationRecorder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        QString appName;
        QString appIcon;
        QString summary;
        QString body;
    };

    explicit NotificationRecorder(const QString& busAddress,
                                  const QStringList& capabilities = {QStringLiteral("body")});
    ~NotificationRecorder() override;

    bool registered() const { return registered_; }
    const std::vector<Notice>& notices() const { return notices_; }

public slots:
    QStringList GetCapabilities() const { return capabilities_; }
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);

private:
    QString connectionName_;
    QStringList capabilities_;
    bool registered_ = false;
    std::vector<Notice> notices_;
};

} // namespace enginetest
