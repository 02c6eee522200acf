#include "ProgramEndRequests.h"

#include "platform/core/ProgramControl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#ifndef Q_OS_WIN
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// A quit of the application, also from inside a handler that hands over to the event loop (the
// continuous run), where the event loop itself would not end before the handler does.
class QuitEndsTheProgram : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
            endProgram();
        return false;
    }
};

#ifndef Q_OS_WIN
int signalPipe[2] = {-1, -1};

// Runs inside the signal: only an async-signal-safe write, which the event loop then reads.
void noteSignal(int)
{
    const int savedErrno = errno;
    const char note = 1;
    if (::write(signalPipe[1], &note, 1) < 0) {
        // The pipe is full: an earlier signal is still waiting to be acted on.
    }
    errno = savedErrno;
}

void endProgramOnSignals(QCoreApplication& application)
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // no pipe: the signals keep their default action and end the program directly
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { endProgram(); });

    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}
#endif

} // namespace

void endProgramOnRequest(QCoreApplication& application)
{
    application.installEventFilter(new QuitEndsTheProgram(&application));
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { endProgram(); });
#ifndef Q_OS_WIN
    endProgramOnSignals(application);
#endif
}

} // namespace platform
