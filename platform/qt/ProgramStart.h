#pragma once

#include "platform/core/ProgramControl.h"

#include <string>
#include <vector>

namespace platform {

// The real start of another program for the program's main to install, with each argument handed
// over as one argument, never through a shell. Raises PlatformError (ProgramStartFailed) when the
// program cannot be started. The program is watched from the event loop until it ends, so that
// onFailure hears of an exit code other than 0 or a crash (an editor that found nothing to show
// the file with); it runs in a session of its own, and the end of this program neither waits
// for it nor ends it.
void startWatched(const std::string& program, const std::vector<std::string>& arguments,
                  const ProgramFailed& onFailure);

} // namespace platform
