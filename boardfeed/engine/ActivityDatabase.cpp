/*
 * Opens a connection to the activity database, through Qt's ODBC driver or on an embedded SQLite
 * file, and copies the result of a statement into memory. The public open and openRows wrap
 * openUnmasked and readRows, and rethrow a PlatformError with the password taken out of its text.
 * The engine is chosen once at the open; from then on the presence of sqlite_ decides where a
 * statement runs. The rows hold plain strings and no cursor, so they do not depend on the
 * connection that filled them.
 */
#include "ActivityDatabase.h"

#include "ConnectString.h"
#include "SqliteDatabase.h"

#include "platform/core/DriveMapping.h"
#include "platform/core/PlatformError.h"
#include "platform/qt/QtText.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <atomic>
#include <filesystem>
#include <utility>

#include <sql.h>
#include <sqlext.h>

using platform::ErrorNumber;
using platform::PlatformError;

namespace boardfeed {

namespace {

[[noreturn]] void fail(const std::string& what, const QSqlError& error)
{
    const std::string message = platform::fromQt(error.text().trimmed());
    throw PlatformError(ErrorNumber::DatabaseError, message.empty() ? what : what + ": " + message);
}

[[noreturn]] void fail(const std::string& what) { throw PlatformError(ErrorNumber::DatabaseError, what); }

// The text of a value as the database gives it; whole numbers without a detour through Qt's text.
std::string textOf(const QVariant& value)
{
    // Both signed widths go through long long and both unsigned ones through unsigned long long,
    // so neither sign nor range is lost; other types take Qt's own string form.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return std::to_string(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return std::to_string(value.toULongLong());
    default:
        return platform::fromQt(value.toString());
    }
}

// A driver may repeat what it was given in its messages; the password never reaches a window.
PlatformError withoutSecret(const PlatformError& failure, const std::string& secret)
{
    return PlatformError(failure.number(), withoutPasswordIn(failure.description(), secret));
}

// The DBMS name the ODBC driver reports for an open connection; empty when it gives none.
std::string odbcDbmsName(const QSqlDatabase& database)
{
    const QVariant handle = database.driver()->handle();
    // The cast below reads the variant's storage as an ODBC handle, so a variant of another type
    // has to be turned away first.
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return {};
    SQLCHAR name[256] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN result =
        SQLGetInfo(*static_cast<const SQLHANDLE*>(handle.constData()), SQL_DBMS_NAME, name, sizeof name, &length);
    return SQL_SUCCEEDED(result) ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

QString newConnectionName()
{
    // Qt keeps connections in a registry by name, and adding a name again replaces the earlier
    // connection; the atomic counter gives each call its own name, starting with
    // boardfeed-activity-1, even from several threads.
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("boardfeed-activity-%1").arg(++counter);
}

} // namespace

ActivityRows::ActivityRows(std::size_t columnCount, std::size_t rowCount, std::vector<Value> values)
    : columnCount_(columnCount), rowCount_(rowCount), values_(std::move(values))
{
}

// With two rows the position runs 0, 1, 2; at 2 eof() holds, and a further call raises the error
// instead of moving on.
void ActivityRows::moveNext()
{
    if (eof())
        fail("No current row: the rows are already past their end");
    ++position_;
}

const ActivityRows::Value& ActivityRows::value(std::size_t column) const
{
    if (eof())
        fail("No current row");
    if (column >= columnCount_)
        fail("The rows have no column " + std::to_string(column + 1));
    // The rows lie one after the other in a flat vector: with three columns, column 1 of the third
    // row (position 2) is at 2 * 3 + 1 = 7.
    return values_[position_ * columnCount_ + column];
}

std::string odbcDatabaseName(const std::string& dataSourceName, const std::string& odbcConnectionString)
{
    // The leading ";" stands for an empty engine, so the first field is not taken for the engine's
    // name. text() below then begins with ";" and can be put straight behind the data source:
    // "DSN=board;UID=joe" with an empty dataSourceName gives "board" followed by ";UID=joe".
    ConnectString odbc = ConnectString::parse(";" + odbcConnectionString);
    if (odbc.value("DRIVER") || odbc.value("SERVER"))
        return odbcConnectionString;

    const std::string dataSource = dataSourceName.empty() ? odbc.value("DSN").value_or("") : dataSourceName;
    odbc.remove("DSN");
    return odbc.fields.empty() ? dataSource : dataSource + odbc.text();
}

ActivityConnection::ActivityConnection(const QString& connectionName, std::string secret)
    : connectionName_(connectionName), secret_(std::move(secret))
{
}

ActivityConnection::~ActivityConnection()
{
    // Qt wants no QSqlDatabase object left on a connection when it is removed, so the member is
    // closed and emptied first. For SQLite the name was never registered and the removal does
    // nothing.
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

std::unique_ptr<ActivityConnection> ActivityConnection::open(const std::string& dataSourceName,
                                                             const std::string& connectString,
                                                             const std::string& password)
{
    // A password given by the caller wins over one in the connect string. It is settled before the
    // try, so that the handler masks the same one that was used.
    const std::string secret = password.empty() ? passwordIn(connectString).value_or("") : password;
    try {
        return openUnmasked(dataSourceName, connectString, secret);
    } catch (const PlatformError& failure) {
        throw withoutSecret(failure, secret);
    }
}

std::unique_ptr<ActivityConnection> ActivityConnection::openUnmasked(const std::string& dataSourceName,
                                                                     const std::string& connectString,
                                                                     const std::string& password)
{
    const ConnectString parsed = ConnectString::parse(connectString);
    const std::optional<DatabaseEngine> engine = parsed.namedEngine();
    if (!engine)
        fail("The connect string names no database engine this program knows: it must begin with \"ODBC;\" or "
             "\"SQLite;\"");

    // Made before anything is opened, so a failure further down destroys it and its destructor
    // takes the name out of Qt's registry.
    std::unique_ptr<ActivityConnection> connection(new ActivityConnection(newConnectionName(), password));
    if (*engine == DatabaseEngine::Sqlite) {
        const std::string file = parsed.value("DATABASE").value_or("");
        if (file.empty())
            fail("The SQLite connect string names no database file (DATABASE=)");
        // Named as the settings name it: SQLite would only say that it cannot open the file.
        const std::string nativeFile = platform::toNativePath(file);
        std::error_code unknown;
        if (!std::filesystem::is_regular_file(nativeFile, unknown))
            fail("The activity database " + file + " does not exist");
        connection->sqlite_ = std::make_unique<SqliteDatabase>(nativeFile);
        connection->dbmsName_ = "SQLite";
        return connection;
    }

    const QString driver = QStringLiteral("QODBC");
    if (!QSqlDatabase::isDriverAvailable(driver))
        fail("The database driver " + platform::fromQt(driver) + " is not installed");
    QSqlDatabase& database = connection->database_;
    database = QSqlDatabase::addDatabase(driver, connection->connectionName_);
    // A password written into the connect string by hand goes the same way as a stored one:
    // through setPassword, never inside the database name.
    const std::string withoutPwd = withoutPassword(connectString);
    // Cuts off the engine: "ODBC;DSN=board" leaves "DSN=board", and "ODBC" alone leaves an empty
    // string.
    const auto fieldsStart = withoutPwd.find(';');
    const std::string odbcConnection =
        fieldsStart == std::string::npos ? std::string() : withoutPwd.substr(fieldsStart + 1);
    database.setDatabaseName(platform::toQt(odbcDatabaseName(dataSourceName, odbcConnection)));
    // The driver appends ";PWD=" and the password as they stand; braces keep a ";" inside it.
    database.setPassword(platform::toQt(ConnectString::quotedValue(password)));
    if (!database.open())
        fail("The activity database cannot be opened", database.lastError());
    connection->dbmsName_ = odbcDbmsName(database);
    return connection;
}

std::unique_ptr<ActivityRows> ActivityConnection::openRows(const std::string& sql,
                                                           const std::vector<std::string>& columns)
{
    try {
        return readRows(sql, columns);
    } catch (const PlatformError& failure) {
        throw withoutSecret(failure, secret_);
    }
}

std::unique_ptr<ActivityRows> ActivityConnection::readRows(const std::string& sql,
                                                           const std::vector<std::string>& columns)
{
    if (sqlite_)
        return sqlite_->readRows(sql, columns);

    QSqlQuery query(database_);
    // Has to be set before exec; the rows are read once, front to back, so the driver need not
    // keep them for going back.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision); // numbers come back exactly as the database holds them
    if (!query.exec(platform::toQt(sql)))
        fail("The activity query failed", query.lastError());

    const QSqlRecord record = query.record();
    // Places in the result, in the order of columns: for a result of Severity, time_out,
    // activity_num, asking for activity_num first puts 2 first. They are looked up before reading,
    // so a missing column fails even when there are no rows.
    std::vector<int> places;
    for (const std::string& column : columns) {
        const int place = record.indexOf(platform::toQt(column)); // letter case aside
        if (place < 0)
            fail("The activity statement gives no column " + column);
        places.push_back(place);
    }

    std::vector<ActivityRows::Value> values;
    std::size_t rowCount = 0;
    while (query.next()) {
        ++rowCount;
        for (const int place : places) {
            const QVariant value = query.value(place);
            values.push_back(value.isNull() ? std::nullopt : ActivityRows::Value(textOf(value)));
        }
    }
    // A connection lost while reading ends the rows early; that is a failure, not a short result.
    if (query.lastError().isValid())
        fail("Reading the activity rows failed", query.lastError());
    return std::make_unique<ActivityRows>(columns.size(), rowCount, std::move(values));
}

} // namespace boardfeed
