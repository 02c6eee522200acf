#include "ProgramControl.h"

#include "PlatformError.h"
#include "SequentialFiles.h"

#include <cstdlib>
#include <stdexcept>

namespace platform {

namespace {

ProgramEnder& installedEnder()
{
    static ProgramEnder ender;
    return ender;
}

ProgramStarter& installedStarter()
{
    static ProgramStarter starter;
    return starter;
}

} // namespace

void endProgram()
{
    SequentialFiles::instance().closeAll();
    if (installedEnder())
        installedEnder()();
    // Also the end of a test ender that returns: no handler and no destructor runs after this.
    std::_Exit(EXIT_SUCCESS);
}

void setProgramEnder(ProgramEnder ender) { installedEnder() = std::move(ender); }

void startProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    if (!installedStarter())
        throw std::logic_error("no program starter is installed");
    installedStarter()(program, arguments);
}

void setProgramStarter(ProgramStarter starter) { installedStarter() = std::move(starter); }

} // namespace platform
