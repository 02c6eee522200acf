#include "boardfeed/engine/run/ServiceNotifier.h"

#ifdef BOARDFEED_HAVE_SYSTEMD
#include <systemd/sd-daemon.h>
#endif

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
    if (const int interval = pingIntervalMs()) {
        watchdog_.setInterval(interval);
        watchdog_.setTimerType(Qt::PreciseTimer);
        connect(&watchdog_, &QTimer::timeout, this, [] { notify("WATCHDOG=1"); });
        watchdog_.start();
    }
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
