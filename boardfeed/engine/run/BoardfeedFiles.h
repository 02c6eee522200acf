#pragma once

#include "platform/core/SuiteFiles.h"

#include <string>
#include <vector>

namespace boardfeed {

class Module1;
struct DatabaseSettings;

// The files that Boardfeed keeps besides the flat files, none of which a flat file may be: the
// packet file and its lock file, the roster, the activity database (with its journals) where the
// settings name one, the settings file, the log and the health file (empty: none).
std::vector<platform::SuiteFile> boardfeedFiles(const Module1& module, const DatabaseSettings& database,
                                                const std::string& healthFile);

} // namespace boardfeed
