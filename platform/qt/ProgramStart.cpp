/*
 * Starts another program detached, so that it can outlive this one, and turns a failed start into
 * a PlatformError.
 */
#include "ProgramStart.h"

#include "QtText.h"
#include "platform/core/PlatformError.h"

#include <QProcess>
#include <QStringList>

namespace platform {

void startDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList qtArguments;
    // An argument with spaces stays one list entry and needs no quoting.
    for (const std::string& argument : arguments)
        qtArguments << toQt(argument);
    if (!QProcess::startDetached(toQt(program), qtArguments))
        throw PlatformError(ErrorNumber::ProgramStartFailed, "The program " + program + " could not be started");
}

} // namespace platform
