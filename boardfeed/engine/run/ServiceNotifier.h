#pragma once

#include "boardfeed/engine/run/BoardHealth.h"

#include "platform/core/ProgramControl.h"

#include <QObject>
#include <QTimer>

#include <string>

namespace boardfeed {

// What the service manager that started the program hears of it, where it listens
// (NOTIFY_SOCKET): READY=1 once the first Start has tried the database, whatever came of it, so
// that a database that is down at boot does not get the service killed; STATUS= the strip's
// text at each change; WATCHDOG=1 at half the watchdog's time (WATCHDOG_USEC); STOPPING=1 when the
// program ends. The pings come from a timer of the event loop, which whatever loop is in charge
// runs: the program's, or a run's, which hands over to it at least once a second; a loop that
// hangs stops them, and the service manager restarts the program. Without the service
// manager's library it says nothing.
class ServiceNotifier : public QObject {
public:
    ServiceNotifier();
    ~ServiceNotifier() override;

    void Follow(const BoardHealth& health);
    // The time between pings; 0 when no watchdog asks for them.
    int PingIntervalMs() const { return watchdog_.isActive() ? watchdog_.interval() : 0; }

private:
    void Stopping();

    QTimer watchdog_;
    bool ready_ = false;
    bool stopping_ = false;
    std::string status_;
    platform::AtProgramEnd atProgramEnd_;
};

} // namespace boardfeed
