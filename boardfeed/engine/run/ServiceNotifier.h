#pragma once

#include "boardfeed/engine/run/BoardHealth.h"

#include "platform/core/ProgramControl.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <string>

namespace boardfeed {

// What the service manager that started the program hears of it, where it listens
// (NOTIFY_SOCKET): READY=1 once the first Start has tried the database, whatever came of it, so
// that a database that is down at boot does not get the service killed; STATUS= the strip's text
// at each change; WATCHDOG=1 at least every half of the watchdog's time (WATCHDOG_USEC); STOPPING=1
// when the program ends. The pings come from the event loop, at its wakes or from a timer, and
// whatever loop is in charge runs it: the program's, or a run's, which hands over to it at least
// once a second. A loop that hangs stops them, and the service manager restarts the program.
// Without the service manager's library it says nothing.
class ServiceNotifier : public QObject {
public:
    ServiceNotifier();
    ~ServiceNotifier() override;

    void Follow(const BoardHealth& health);
    // The most time between pings, half the watchdog's; 0 when no watchdog asks for them.
    int PingIntervalMs() const { return pingEveryMs_; }

private:
    void Ping();
    void Stopping();

    int pingEveryMs_ = 0;
    QElapsedTimer sincePing_;
    QTimer watchdog_;
    bool ready_ = false;
    bool stopping_ = false;
    std::string status_;
    platform::AtProgramEnd atProgramEnd_;
};

} // namespace boardfeed
