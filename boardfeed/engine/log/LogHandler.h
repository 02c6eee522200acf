#pragma once

#include <QString>

namespace boardfeed {

// The program's log file: boardfeed.log in the folder wallboard of the user's state folder
// ($XDG_STATE_HOME, by default ~/.local/state); on Windows in the program's local data folder.
QString logFilePath();

// Sends every message of the program to standard error and to the log file, one line each with
// the time, the level and the category. The log file is capped at 1 MiB and three earlier ones
// are kept. Installed once, by main.
void installLogHandler();

} // namespace boardfeed
