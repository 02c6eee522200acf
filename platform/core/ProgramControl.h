#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Ends the whole program at once from inside any handler: the open files of the file layer are
// closed, then the process ends without running another handler or any destructor.
[[noreturn]] void endProgram();

// What ends the process after the files are closed. Tests install one that throws, to catch the
// end; nullptr goes back to the real end.
using ProgramEnder = std::function<void()>;
void setProgramEnder(ProgramEnder ender);

// Starts another program with its arguments, each handed over as one argument and never through
// a shell, in a normal window, without waiting. Raises PlatformError when it cannot be started.
void startProgram(const std::string& program, const std::vector<std::string>& arguments);

using ProgramStarter = std::function<void(const std::string&, const std::vector<std::string>&)>;
// Each program's main installs the real start; tests install one that records the command line.
void setProgramStarter(ProgramStarter starter);

} // namespace platform
