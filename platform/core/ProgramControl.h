#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Ends the whole program at once from inside any handler: the hooks below run, the open files of
// the file layer are closed, then the process ends with the exit status without running another
// handler or any destructor.
[[noreturn]] void endProgram(int exitStatus = EXIT_SUCCESS);

// What must still happen when the program ends through endProgram, a last log line say: the hook
// runs first, as long as this object lives. Hooks run in the order they were made.
class AtProgramEnd {
public:
    explicit AtProgramEnd(std::function<void()> hook);
    ~AtProgramEnd();
    AtProgramEnd(const AtProgramEnd&) = delete;
    AtProgramEnd& operator=(const AtProgramEnd&) = delete;

private:
    std::function<void()> hook_;
};

// What ends the process after the files are closed. Tests install one that throws, to catch the
// end; nullptr goes back to the real end.
using ProgramEnder = std::function<void()>;
void setProgramEnder(ProgramEnder ender);

// What is told, later and from the event loop, when a started program fails: why, such as "ended
// with exit code 3".
using ProgramFailed = std::function<void(const std::string& why)>;

// Starts another program with its arguments, each handed over as one argument and never through
// a shell, in a normal window, without waiting. Raises PlatformError when it cannot be started;
// onFailure, when given, hears of its failure once it has ended with one. The program goes on
// when this one ends.
void startProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const ProgramFailed& onFailure = {});

using ProgramStarter =
    std::function<void(const std::string&, const std::vector<std::string>&, const ProgramFailed& onFailure)>;
// Each program's main installs the real start; tests install one that records the command line.
void setProgramStarter(ProgramStarter starter);

} // namespace platform
