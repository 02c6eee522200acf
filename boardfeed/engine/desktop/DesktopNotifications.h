#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <string>

class QDBusMessage;

namespace boardfeed {

// Desktop notifications through org.freedesktop.Notifications on the session bus. The bus is
// reached once, when this is made (before any run, as the connection's greeting waits for the
// bus); every notification after that is sent without waiting for its answer, so that no run
// waits on the desktop. Without a bus or without a notification service nothing is shown, and the
// log says so once.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    DesktopNotifications();
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void notify(const std::string& summary, const std::string& body);

private:
    // Calls a method of the notification service without waiting; `answered` gets its answer, a
    // failure is said once.
    void call(const QString& method, const QVariantList& arguments, std::function<void(const QDBusMessage&)> answered);
    void sayOnce(const QString& why);

    QString connectionName_; // a connection of its own: the session bus of the environment now
    bool connected_ = false;
    bool markup_ = false; // the service reads markup in the body
    bool said_ = false;
};

} // namespace boardfeed
