#pragma once

#include <string>
#include <vector>

namespace boardfeed {

// The names of the data sources that the ODBC driver manager knows (user and system), for the
// data source dialog to offer. Empty when there is no driver manager or it knows none.
std::vector<std::string> odbcDataSourceNames();

} // namespace boardfeed
