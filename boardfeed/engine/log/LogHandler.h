#pragma once

#include <QString>
#include <QtGlobal>

#include <string>

namespace boardfeed {

// The folder of the program's log and health files: wallboard in the user's state folder
// ($XDG_STATE_HOME, by default ~/.local/state); on Windows the program's local data folder.
QString logFolder();

// The current board's log file in that folder: boardfeed.log, or boardfeed-NAME.log for the board
// NAME.
QString logFilePath();

// The current board's health file beside its log: boardfeed.prom, or boardfeed-NAME.prom.
QString healthFilePath();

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
