#include "ProgramStart.h"

#include "QtText.h"
#include "platform/core/PlatformError.h"

#include <QProcess>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace platform {

void startWatched(const std::string& program, const std::vector<std::string>& arguments, const ProgramFailed& onFailure)
{
    // Without a parent and never deleted before the program has ended: the end of this program
    // (which runs no destructor) leaves it running, as a detached start would.
    auto* process = new QProcess;
    QStringList qtArguments;
    for (const std::string& argument : arguments)
        qtArguments << toQt(argument);
    process->setProgram(toQt(program));
    process->setArguments(qtArguments);
    // Its output goes where this program's goes; nothing is read from it, so nothing can fill up.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // Out of this program's session: a Ctrl+C or a hang-up of this one's terminal is not its.
    process->setChildProcessModifier([] { ::setsid(); });
#endif
    QObject::connect(process, &QProcess::finished, process,
                     [process, onFailure](int exitCode, QProcess::ExitStatus status) {
                         if (onFailure && status == QProcess::CrashExit)
                             onFailure("ended abnormally");
                         else if (onFailure && exitCode != 0)
                             onFailure("ended with exit code " + std::to_string(exitCode));
                         process->deleteLater();
                     });
    process->start();
    if (!process->waitForStarted(-1)) {
        const std::string why = fromQt(process->errorString());
        delete process;
        throw PlatformError(ErrorNumber::ProgramStartFailed,
                            "The program " + program + " could not be started (" + why + ")");
    }
}

} // namespace platform
