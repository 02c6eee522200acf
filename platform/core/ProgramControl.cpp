#include "ProgramControl.h"

#include "PlatformError.h"
#include "SequentialFiles.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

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

std::vector<const std::function<void()>*>& endHooks()
{
    static std::vector<const std::function<void()>*> hooks;
    return hooks;
}

} // namespace

void endProgram(int exitStatus)
{
    for (const std::function<void()>* hook : endHooks())
        (*hook)();
    SequentialFiles::instance().closeAll();
    if (installedEnder())
        installedEnder()();
    // Also the end of a test ender that returns: no handler and no destructor runs after this.
    std::_Exit(exitStatus);
}

// The list holds the address of hook_, so the object must stay where it is and its destructor must
// take the address out again. The list is made before this constructor ends and so outlives even a
// static object.
AtProgramEnd::AtProgramEnd(std::function<void()> hook) : hook_(std::move(hook)) { endHooks().push_back(&hook_); }

AtProgramEnd::~AtProgramEnd()
{
    auto& hooks = endHooks();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), &hook_), hooks.end());
}

void setProgramEnder(ProgramEnder ender) { installedEnder() = std::move(ender); }

void startProgram(const std::string& program, const std::vector<std::string>& arguments, const ProgramFailed& onFailure)
{
    if (!installedStarter())
        throw std::logic_error("no program starter is installed");
    installedStarter()(program, arguments, onFailure);
}

void setProgramStarter(ProgramStarter starter) { installedStarter() = std::move(starter); }

} // namespace platform
