#pragma once

#include <string>

namespace boardfeed {

class SettingsReader;

// The embedded activity database that the program opens when no settings name another one.
inline const std::string kDefaultActivityDatabase = "C:/activity.sqlite";

// Which database the activity query runs on, from the settings file Boardfeed.conf
// (organisation "wallboard"). The program never writes a password there; a connect string
// written by hand that still carries ";PWD=" is read and used as it stands.
struct DatabaseSettings {
    std::string DataSourceName; // the ODBC data source
    std::string ConnectString;  // "ODBC;<ODBC connection string>" or "SQLite;DATABASE=<file>"
    // How long a login and a statement may take before they fail; a value outside 1 to 3600 (one
    // hour), or no whole number, is the default.
    int LoginTimeoutSeconds = kDefaultLoginTimeoutSeconds;
    int QueryTimeoutSeconds = kDefaultQueryTimeoutSeconds;

    static constexpr int kDefaultLoginTimeoutSeconds = 15;
    static constexpr int kDefaultQueryTimeoutSeconds = 60;

    // Reads the settings as they are now. With neither value set, the embedded database
    // C:/activity.sqlite; with only a data source name, that ODBC data source.
    static DatabaseSettings read();
    // The same from a settings file already open, so that a Start reads the file once; the
    // reader keeps the values it could not use.
    static DatabaseSettings read(SettingsReader& settings);

    // Writes both values, the connect string without any PWD= field, into a settings file that
    // only its owner can read. Raises PlatformError (AccessDenied) when the file cannot be written,
    // NotARegularFile when it is a folder, a device, a FIFO or a socket.
    void save() const;

    // The native path of the settings file.
    static std::string fileName();

    // True for an ODBC connect string that brings no password of its own: the one kind that
    // takes the password kept in the credential store.
    bool takesStoredPassword() const;
};

} // namespace boardfeed
