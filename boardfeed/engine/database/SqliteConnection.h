#pragma once

#include "boardfeed/engine/database/ActivityConnection.h"

#include <mutex>
#include <string>

struct sqlite3;

namespace boardfeed {

// An embedded SQLite database file, opened and read with SQLite itself: of each row only the
// columns named are read, as the bytes SQLite holds them, where Qt's rows would turn every column
// of every row into Qt's values and UTF-16 texts first.
class SqliteConnection : public ActivityConnection {
public:
    // The file of the DATABASE= field must exist; it is never created. A file that another
    // program is writing is waited for up to kBusyWaitMs before the statement fails.
    // A statement that runs longer than queryTimeoutSeconds is interrupted, and so is one that
    // is cancelled.
    static std::unique_ptr<ActivityConnection> make(const ConnectString& parsed, const Password& password,
                                                    int queryTimeoutSeconds);
    ~SqliteConnection() override;

    std::string dbmsName() const override { return "SQLite"; } // as the SQLite ODBC driver names it

    static constexpr int kBusyWaitMs = 5000;

protected:
    void login() override;
    std::unique_ptr<ActivityRows> readRows(const std::string& sql, const std::vector<std::string>& columns) override;
    void interrupt() override;

private:
    SqliteConnection(std::string file, const Password& password, int queryTimeoutSeconds);

    std::string file_; // as the settings name it
    int queryTimeoutSeconds_;
    std::mutex handleMutex_; // the handle against an interrupt from another thread
    sqlite3* handle_ = nullptr;
};

} // namespace boardfeed
