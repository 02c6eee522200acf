#include "boardfeed/engine/run/ServiceNotifier.h"

#ifdef BOARDFEED_HAVE_SYSTEMD
#include <systemd/sd-daemon.h>
#endif

#include <QAbstractEventDispatcher>
#include <algorithm>

#include <cstdint>
#include <utility>

namespace boardfeed {

namespace {

void notify(const std::string& state)
{
#ifdef BOARDFEED_HAVE_SYSTEMD
    sd_notify(0, state.c_str());
#else
    (void)state;
#endif
}

// Half the watchdog's time in milliseconds, 0 when there is no watchdog for this process.
int pingIntervalMs()
{
#ifdef BOARDFEED_HAVE_SYSTEMD
    std::uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) > 0 && usec > 0)
        return static_cast<int>(std::max<std::uint64_t>(1, usec / 2000));
#endif
    return 0;
}

} // namespace

ServiceNotifier::ServiceNotifier() : atProgramEnd_([this] { Stopping(); })
{
    pingEveryMs_ = pingIntervalMs();
    if (pingEveryMs_ == 0)
        return;
    // Every wake of the event loop pings once half the interval has passed, so that a loop that
    // wakes anyway (a resting run's pass) carries the pings; the timer pings only where nothing
    // woke the loop for longer, still within the interval.
    watchdog_.setInterval(pingEveryMs_ + pingEveryMs_ / 2);
    watchdog_.setTimerType(Qt::PreciseTimer);
    connect(&watchdog_, &QTimer::timeout, this, &ServiceNotifier::Ping);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
            if (sincePing_.hasExpired(pingEveryMs_ / 2))
                Ping();
        });
    Ping();
}

void ServiceNotifier::Ping()
{
    notify("WATCHDOG=1");
    sincePing_.start();
    watchdog_.start();
}

ServiceNotifier::~ServiceNotifier() { Stopping(); }

void ServiceNotifier::Follow(const BoardHealth& health)
{
    std::string state;
    if (!ready_ && health.StartWasTried()) {
        ready_ = true;
        state = "READY=1\n";
    }
    if (health.Strip() != status_) {
        status_ = health.Strip();
        // One line: the manager shows the status as such.
        std::string line = status_;
        for (char& c : line)
            if (c == '\n')
                c = ' ';
        state += "STATUS=" + line + '\n';
    }
    if (!state.empty())
        notify(state);
}

void ServiceNotifier::Stopping()
{
    if (std::exchange(stopping_, true))
        return;
    watchdog_.stop();
    notify("STOPPING=1");
}

} // namespace boardfeed
