#pragma once

#include <string>
#include <vector>

namespace platform {

// The real start of another program for the program's main to install: detached, with each
// argument handed over as one argument, never through a shell. Raises PlatformError
// (ProgramStartFailed) when the program cannot be started.
void startDetached(const std::string& program, const std::vector<std::string>& arguments);

} // namespace platform
