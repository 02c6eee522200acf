#pragma once

#include <QTimer>

namespace boardfeed {

// The run's hand-over to the event loop of the program. Every event already waiting is handled;
// a hand-over that may wait then, when there was none, sleeps until the next event arrives (a
// click, a tick of the timer, the window system) or until its time is up, whichever comes first.
class EventLoopHandOver {
public:
    EventLoopHandOver();

    void HandOver();
    // 0 never waits: the same as HandOver.
    void HandOverWaitingUpTo(int milliseconds);

private:
    QTimer wake_; // bounds the wait: its timeout is an event like any other
};

} // namespace boardfeed
