#pragma once

class QCoreApplication;

namespace platform {

// Ends the program as Quit does (endProgram: open files closed, no temporary file left) when it
// is asked to end from outside: by SIGTERM, SIGINT or SIGHUP, or by a quit of the application,
// which is how the end of the desktop session reaches it. Each program's main installs it once.
// The signals are taken in over a pipe and acted on by the event loop, where ending is safe.
void endProgramOnRequest(QCoreApplication& application);

} // namespace platform
