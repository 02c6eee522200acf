#pragma once

#include <QString>
#include <QtGlobal>

#include <string>

namespace boardfeed {

// The program's log file: boardfeed.log in the folder wallboard of the user's state folder
// ($XDG_STATE_HOME, by default ~/.local/state); on Windows in the program's local data folder.
QString logFilePath();

// The name of the board this program feeds, as its reports name it: "default".
std::string boardName();
// Where the health file goes unless the settings say otherwise: boardfeed.prom beside the log.
QString defaultHealthFilePath();

// Sends every message of the program to standard error and to the log file, one line each with
// the time, the level and the category. The log file is capped at 1 MiB and three earlier ones
// are kept. Installed once, by main.
void installLogHandler();
// The same into another file with another cap, for the tests of what the file keeps.
void installLogHandler(const QString& path, qint64 capBytes, int keptFiles);

// A warning of Boardfeed's category with the message, timed now, that every new log file begins
// with from now on; an empty message ends that.
void keepAtTopOfLogFiles(const QString& message);

} // namespace boardfeed
