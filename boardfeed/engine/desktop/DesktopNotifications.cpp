#include "boardfeed/engine/desktop/DesktopNotifications.h"

#include "boardfeed/engine/log/RunLog.h"
#include "platform/qt/QtText.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

namespace boardfeed {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kProgramId = QStringLiteral("org.wallboard.Boardfeed"); // its icon and desktop entry
constexpr int kServerChoosesExpiry = -1;

// Reads the bus address when called, not once a process as the shared session connection does,
// so that a notifier made later follows the environment it is made in.
QDBusConnection connectToSessionBus(const QString& name)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    return address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                             : QDBusConnection::connectToBus(address, name);
}

QString freshConnectionName()
{
    static QAtomicInt made;
    return QStringLiteral("boardfeed-notifications-%1").arg(made.fetchAndAddRelaxed(1));
}

} // namespace

DesktopNotifications::DesktopNotifications() : connectionName_(freshConnectionName())
{
    const QDBusConnection bus = connectToSessionBus(connectionName_);
    connected_ = bus.isConnected();
    if (!connected_) {
        sayOnce(QStringLiteral("no session bus (%1)").arg(bus.lastError().message()));
        return;
    }
    // A server that reads markup in the body is sent the reason escaped; one that does not would
    // show the escapes. Until it has answered, the body goes as it is.
    call(QStringLiteral("GetCapabilities"), {}, [this](const QDBusMessage& answer) {
        markup_ = answer.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));
    });
}

DesktopNotifications::~DesktopNotifications() { QDBusConnection::disconnectFromBus(connectionName_); }

void DesktopNotifications::notify(const std::string& summary, const std::string& body)
{
    if (!connected_)
        return;
    const QString text = platform::toQt(body);
    const QVariantMap hints{{QStringLiteral("desktop-entry"), kProgramId}};
    call(QStringLiteral("Notify"),
         {QStringLiteral("Boardfeed"), 0U, kProgramId, platform::toQt(summary), markup_ ? text.toHtmlEscaped() : text,
          QStringList(), hints, kServerChoosesExpiry},
         [](const QDBusMessage&) {});
}

void DesktopNotifications::call(const QString& method, const QVariantList& arguments,
                                std::function<void(const QDBusMessage&)> answered)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, method);
    message.setArguments(arguments);
    auto* answer = new QDBusPendingCallWatcher(QDBusConnection(connectionName_).asyncCall(message), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this, answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                if (finished->isError())
                    sayOnce(QStringLiteral("no notification service (%1)").arg(finished->error().message()));
                else
                    answered(finished->reply());
                finished->deleteLater();
            });
}

void DesktopNotifications::sayOnce(const QString& why)
{
    if (said_)
        return;
    said_ = true;
    qCInfo(boardfeedLog).noquote() << "Desktop notifications: none shown:" << why;
}

} // namespace boardfeed
