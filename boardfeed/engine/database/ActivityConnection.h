#pragma once

#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/core/query/Password.h"

#include <memory>
#include <string>
#include <vector>

namespace boardfeed {

class ActivityRows;
struct DatabaseSettings;

// An open connection to the activity database, one class per engine. The connect string's first
// field names the engine: "ODBC;" opens an ODBC data source, "SQLite;" the embedded database
// file of its DATABASE= field (a drive path). Every failure raises the database error with the
// engine's own message, and no message holds the connect string or the password.
class ActivityConnection {
public:
    // Opens the database the settings name. The password is the one of the credential store, or
    // empty, in which case a PWD= written into the connect string by hand counts.
    static std::unique_ptr<ActivityConnection> open(const DatabaseSettings& settings, const Password& password);

    virtual ~ActivityConnection() = default;
    ActivityConnection(const ActivityConnection&) = delete;
    ActivityConnection& operator=(const ActivityConnection&) = delete;

    // The server the connection reached, as its driver names it ("PostgreSQL", "SQLite", ...).
    virtual std::string dbmsName() const = 0;

    // Runs the statement as it stands, in the engine's own dialect, and reads all its rows, of
    // each only the columns named (letter case aside), found once for the whole result. A
    // column that the statement does not give raises the database error.
    std::unique_ptr<ActivityRows> openRows(const std::string& sql, const std::vector<std::string>& columns);

protected:
    explicit ActivityConnection(Password password) : password_(std::move(password)) {}

    virtual std::unique_ptr<ActivityRows> readRows(const std::string& sql, const std::vector<std::string>& columns) = 0;

private:
    Password password_; // kept only to take it out of any message
};

} // namespace boardfeed
