#pragma once

#include <string>

namespace boardfeed {

// The embedded activity database that the program opens when no settings name another one.
inline const std::string kDefaultActivityDatabase = "C:/activity.sqlite";

// Which database the activity query runs on, from the settings file Boardfeed.conf
// (organisation "wallboard"). Neither value may hold a password.
struct DatabaseSettings {
    std::string DataSourceName; // the ODBC data source
    std::string ConnectString;  // "ODBC;<ODBC connection string>" or "SQLite;DATABASE=<file>"

    // Reads the settings as they are now. With neither value set, the embedded database
    // C:/activity.sqlite; with only a data source name, that ODBC data source.
    static DatabaseSettings read();
};

} // namespace boardfeed
