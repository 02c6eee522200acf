#pragma once

#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/engine/database/PendingQuery.h"

#include <string>

namespace boardfeed {

class StoredPasswords;

// What the "Data source" dialog does, without the window: it loads the current settings into
// its fields, builds the connect string from them, tests them against the database, and saves
// them, the password into the system's credential store and never into the settings file. No
// text it gives back holds the password.
class DataSourceSetup {
public:
    struct Fields {
        DatabaseEngine engine = DatabaseEngine::Sqlite;
        std::string dataSourceName;      // ODBC
        std::string databaseName;        // ODBC: the database on the server; SQLite: the database file
        std::string user;                // ODBC, where the driver needs one (UID=)
        std::string password;            // ODBC
        bool requeryEachRefresh = false; // every refresh of a run asks the database again
    };

    enum class Outcome {
        Saved,            // settings and password are kept; the dialog closes
        Refused,          // nothing is saved; message says what to put right
        StoreUnavailable, // nothing is saved; message asks whether to use the password for this run only
    };
    struct OkAnswer {
        Outcome outcome;
        std::string message;
    };

    // Loads the current settings and the password of their data source.
    explicit DataSourceSetup(StoredPasswords& passwords);

    Fields fields;

    // Plain words for the user when the system's credential store cannot be reached; empty while
    // it can.
    const std::string& storeNotice() const { return storeNotice_; }

    // The connect string the fields make, without the password.
    std::string connectString() const;

    // "Test": opens the data source the fields describe, runs the activity statement once and
    // says how many rows came back, or what the database answered. The database works away from
    // the caller's thread, whose wait runs meanwhile (see PendingQuery).
    std::string test(const PendingQuery::WhileWaiting& whileWaiting = {}) const;

    // "OK": saves the settings, the database's and the run's, and puts the password into the
    // credential store. Where the store is unavailable and the user chose earlier in this run to
    // use a password of this data source for this run only, that choice stands: no question.
    OkAnswer ok();
    // After StoreUnavailable, the user's "yes": saves the settings and keeps the password in
    // memory for this run only.
    OkAnswer okForThisRunOnly();

private:
    std::string missingInput(bool keepingPassword) const;
    bool passwordNeedsStoring() const;
    OkAnswer save();

    StoredPasswords& passwords_;
    ConnectString keptFields_; // fields of a loaded ODBC connect string that the dialog does not show
    std::string loadedDataSourceName_;
    std::string loadedPassword_;
    bool loadedFromStore_ = false;    // the password came from the credential store
    bool loadedFromSettings_ = false; // the password was written into Boardfeed.conf by hand
    std::string storeNotice_;
};

} // namespace boardfeed
