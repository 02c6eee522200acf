/*
 * Runs waiting Qt events and, if there were none, sleeps for a bounded time with a single-shot
 * timer as the alarm.
 */
#include "boardfeed/engine/run/EventLoopHandOver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace boardfeed {

EventLoopHandOver::EventLoopHandOver() { wake_.setSingleShot(true); }

void EventLoopHandOver::HandOver() { QCoreApplication::processEvents(); }

void EventLoopHandOver::HandOverWaitingUpTo(int milliseconds)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const bool handled = dispatcher->processEvents(QEventLoop::AllEvents);
    if (handled || milliseconds <= 0)
        return;
    wake_.start(milliseconds);
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Another event may have ended the sleep; a timer left running would cut a later one short.
    wake_.stop();
}

} // namespace boardfeed
