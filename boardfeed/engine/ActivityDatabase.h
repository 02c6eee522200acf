#pragma once

#include "ConnectString.h"

#include <QSqlDatabase>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boardfeed {

class SqliteDatabase;

// The rows of one statement, read to their end when the statement ran and held in memory, so
// that the rows can go back to the first one with every driver (many ODBC drivers give no
// scrollable cursor). Only the columns asked for are kept, in the order they were asked for and
// reached by that place. Texts are 8-bit strings; a null value has no text.
class ActivityRows {
public:
    using Value = std::optional<std::string>;

    // values: the rows one after the other, columnCount values each.
    ActivityRows(std::size_t columnCount, std::size_t rowCount, std::vector<Value> values);

    // True when the position is past the last row (at once for a set without rows).
    bool eof() const { return position_ >= rowCount_; }
    // The first row becomes current; a set without rows stays at its end.
    void moveFirst() { position_ = 0; }
    // The next row becomes current, or the position goes past the last row. Past the last row
    // there is no next one: that raises the database error.
    void moveNext();
    // The value of the column at that place among the columns asked for, in the current row.
    // No current row raises the database error.
    const Value& value(std::size_t column) const;

private:
    std::size_t columnCount_;
    std::size_t rowCount_;
    std::vector<Value> values_;
    std::size_t position_ = 0;
};

// An open connection to the activity database. The connect string's first field names the
// engine: "ODBC;" opens an ODBC data source through Qt's ODBC driver, "SQLite;" the embedded
// database file of its DATABASE= field (a drive path) through SQLite itself. The password (or
// one written into the connect string by hand) reaches the ODBC driver as its password, never
// inside the database name. Every failure raises the database error with the engine's own
// message; no message holds the connect string or the password.
class ActivityConnection {
public:
    static std::unique_ptr<ActivityConnection> open(const std::string& dataSourceName, const std::string& connectString,
                                                    const std::string& password);
    ~ActivityConnection();
    ActivityConnection(const ActivityConnection&) = delete;
    ActivityConnection& operator=(const ActivityConnection&) = delete;

    DatabaseEngine engine() const { return sqlite_ ? DatabaseEngine::Sqlite : DatabaseEngine::Odbc; }
    // The server the connection reached as its driver names it (ODBC SQL_DBMS_NAME: "PostgreSQL",
    // "MariaDB", "SQLite", ...), read once at the open; "SQLite" for the embedded database.
    const std::string& dbmsName() const { return dbmsName_; }

    // Runs the statement as it stands, in the engine's own dialect, and reads all its rows, of
    // each only the columns named (letter case aside), found once for the whole result. A
    // column that the statement does not give raises the database error.
    std::unique_ptr<ActivityRows> openRows(const std::string& sql, const std::vector<std::string>& columns);

private:
    ActivityConnection(const QString& connectionName, std::string secret);
    static std::unique_ptr<ActivityConnection>
    openUnmasked(const std::string& dataSourceName, const std::string& connectString, const std::string& password);
    std::unique_ptr<ActivityRows> readRows(const std::string& sql, const std::vector<std::string>& columns);

    QString connectionName_;
    std::string secret_;                     // the password, kept only to take it out of any message
    std::string dbmsName_;                   // as the driver named it at the open
    QSqlDatabase database_;                  // an ODBC connection
    std::unique_ptr<SqliteDatabase> sqlite_; // or an SQLite one
};

// The database name to hand to the ODBC driver of Qt for an ODBC connection string (the connect
// string without its "ODBC;"). That driver puts "DSN=" in front of a name that holds neither
// "DRIVER=" nor "SERVER="; such a name therefore starts with the bare data source (from
// dataSourceName, or from the string's own DSN= field when that is empty), followed by the
// string's other fields.
std::string odbcDatabaseName(const std::string& dataSourceName, const std::string& odbcConnectionString);

} // namespace boardfeed
