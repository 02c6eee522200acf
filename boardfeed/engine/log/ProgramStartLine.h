#pragma once

#include <string>

namespace boardfeed {

// The log's first line of a program: its version and process, the settings file, the drives
// folder and the engine of the data source (with its ODBC data source name), never the connect
// string or a password.
void logProgramStart(const std::string& version);

} // namespace boardfeed
