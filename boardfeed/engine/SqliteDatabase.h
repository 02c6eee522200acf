#pragma once

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace boardfeed {

class ActivityRows;

// An embedded SQLite database file, opened and read with SQLite itself: of each row only the
// columns named are read, as the bytes SQLite holds them, where Qt's rows would turn every column
// of every row into Qt's values and UTF-16 texts first. Failures raise the database error with
// SQLite's own message.
class SqliteDatabase {
public:
    // The file must exist; it is never created. A file that another program is writing is waited
    // for up to kBusyWaitMs before the statement fails.
    explicit SqliteDatabase(const std::string& nativePath);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs the statement and reads all its rows, of each only the columns named (letter case
    // aside), found once for the whole result. A column the statement does not give raises the
    // database error.
    std::unique_ptr<ActivityRows> readRows(const std::string& sql, const std::vector<std::string>& columns);

    static constexpr int kBusyWaitMs = 5000;

private:
    sqlite3* handle_ = nullptr;
};

} // namespace boardfeed
