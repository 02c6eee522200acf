#pragma once

#include <string>

namespace testsupport {

// The path of an installed ODBC driver library, or empty: tests register the drivers they use in
// ODBC files of their own, never through the system's.
std::string odbcDriverPath(const std::string& library);

} // namespace testsupport
