/*
 * Opens an ODBC or SQLite database through Qt SQL and copies the whole result of a query into
 * memory. ActivityConnection::open picks the driver from the prefix of the connect string, builds
 * the database name from the rest and returns an open connection. Its openRows runs one statement
 * and returns ActivityRows, a cursor over text values that no longer needs the database. Failures
 * detected on the way go through the two fail helpers and leave as a PlatformError with
 * ErrorNumber::DatabaseError.
 */
#include "ActivityDatabase.h"

#include "platform/DriveMapping.h"
#include "platform/PlatformError.h"
#include "platform/QtText.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <utility>

using platform::ErrorNumber;
using platform::PlatformError;

namespace boardfeed {

namespace {

[[noreturn]] void fail(const std::string& what, const QSqlError& error)
{
    // Drivers may report blank or padded text; without a message the colon is dropped too, so the
    // user sees only the step that failed.
    const std::string message = platform::fromQt(error.text().trimmed());
    throw PlatformError(ErrorNumber::DatabaseError, message.empty() ? what : what + ": " + message);
}

[[noreturn]] void fail(const std::string& what) { throw PlatformError(ErrorNumber::DatabaseError, what); }

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F can give. The size test comes first, as std::equal reads b for the
    // full length of a.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool containsIgnoringCase(const std::string& text, const std::string& part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           }) != text.end();
}

// The "KEY=value" fields of a connection string, split at semicolons outside braces.
std::vector<std::string> fieldsOf(const std::string& connection)
{
    std::vector<std::string> fields;
    std::string field;
    // The braces stay in the field and only switch the splitting off: "DRIVER={a;b};UID=x" gives
    // "DRIVER={a;b}" and "UID=x". Empty fields, as from ";;" or a closing semicolon, are dropped.
    bool inBraces = false;
    for (char c : connection) {
        if (c == ';' && !inBraces) {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
            continue;
        }
        if (c == '{')
            inBraces = true;
        else if (c == '}')
            inBraces = false;
        field += c;
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

// A field without "=" is all key, since substr up to npos takes the whole text.
std::string keyOf(const std::string& field) { return field.substr(0, field.find('=')); }

std::string valueOf(const std::string& field)
{
    // Only the first "=" separates, so a value may contain more of them: "FILTER=a=b" gives "a=b".
    const auto equals = field.find('=');
    return equals == std::string::npos ? std::string() : field.substr(equals + 1);
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

QString newConnectionName()
{
    // Qt replaces a registered connection when its name is used again, so each open takes a new
    // number; the atomic counter keeps this true across threads.
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("boardfeed-activity-%1").arg(++counter);
}

} // namespace

ActivityRows::ActivityRows(std::vector<std::string> columnNames, std::vector<Row> rows)
    : columnNames_(std::move(columnNames)), rows_(std::move(rows))
{
}

void ActivityRows::moveNext()
{
    // Stepping off the last row is allowed and is how a walk ends; only a further step fails.
    if (eof())
        fail("No current row: the rows are already past their end");
    ++position_;
}

std::optional<std::string> ActivityRows::field(const std::string& name) const
{
    // With duplicate column names the first one wins. The name is looked up before the row is
    // tested, so an unknown column is reported even for an empty result.
    const auto column = std::find_if(columnNames_.begin(), columnNames_.end(),
                                     [&](const std::string& columnName) { return equalsIgnoringCase(columnName, name); });
    if (column == columnNames_.end())
        fail("The rows have no column " + name);
    if (eof())
        fail("No current row");
    return rows_[position_][static_cast<std::size_t>(column - columnNames_.begin())];
}

std::string odbcDatabaseName(const std::string& dataSourceName, const std::string& odbcConnectionString)
{
    // QODBC passes a name containing DRIVER= or SERVER= on as a full connection string, but puts
    // "DSN=" in front of other names. The latter must therefore begin with the bare data source
    // name, which the code below arranges.
    if (containsIgnoringCase(odbcConnectionString, "DRIVER=") || containsIgnoringCase(odbcConnectionString, "SERVER="))
        return odbcConnectionString;

    std::string dataSource = dataSourceName;
    std::string others;
    for (const std::string& field : fieldsOf(odbcConnectionString)) {
        // A data source name from the settings outranks a DSN field, and the field is dropped
        // either way. "DSN=Board;UID=x" becomes "Board;UID=x" with no name given, and
        // "Plant;UID=x" with "Plant".
        if (equalsIgnoringCase(trimmed(keyOf(field)), "DSN")) {
            if (dataSource.empty())
                dataSource = valueOf(field);
            continue;
        }
        others += ';' + field;
    }
    return dataSource + others;
}

ActivityConnection::ActivityConnection(DatabaseEngine engine, const QString& connectionName)
    : engine_(engine), connectionName_(connectionName)
{
}

ActivityConnection::~ActivityConnection()
{
    // removeDatabase expects no QSqlDatabase object to refer to the connection any more, so the
    // member is closed and replaced by an empty one first.
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

std::unique_ptr<ActivityConnection> ActivityConnection::open(const std::string& dataSourceName,
                                                             const std::string& connectString,
                                                             const std::string& password)
{
    const std::string odbcPrefix = "ODBC;";
    const std::string sqlitePrefix = "SQLite;";
    const bool odbc = startsWithIgnoringCase(connectString, odbcPrefix);
    if (!odbc && !startsWithIgnoringCase(connectString, sqlitePrefix))
        fail("The connect string names no database engine this program knows: it must begin with \"ODBC;\" or "
             "\"SQLite;\"");

    const QString driver = odbc ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver))
        fail("The database driver " + platform::fromQt(driver) + " is not installed");

    // Owned from here on, so a throw further down still runs the destructor and takes the name out
    // of Qt's registry.
    std::unique_ptr<ActivityConnection> connection(
        new ActivityConnection(odbc ? DatabaseEngine::Odbc : DatabaseEngine::Sqlite, newConnectionName()));
    QSqlDatabase& database = connection->database_;
    database = QSqlDatabase::addDatabase(driver, connection->connectionName_);

    if (odbc) {
        database.setDatabaseName(platform::toQt(odbcDatabaseName(dataSourceName, connectString.substr(odbcPrefix.size()))));
        database.setPassword(platform::toQt(password));
    } else {
        // The last DATABASE field wins. Its key may have spaces around it, but its value is taken
        // as written.
        std::string file;
        for (const std::string& field : fieldsOf(connectString.substr(sqlitePrefix.size())))
            if (equalsIgnoringCase(trimmed(keyOf(field)), "DATABASE"))
                file = valueOf(field);
        if (file.empty())
            fail("The SQLite connect string names no database file (DATABASE=)");
        // Opening a missing file would create an empty database and hide the mistake.
        const QString nativeFile = platform::toQt(platform::toNativePath(file));
        if (!QFileInfo(nativeFile).isFile())
            fail("The activity database " + file + " does not exist");
        database.setDatabaseName(nativeFile);
    }

    if (!database.open())
        fail("The activity database cannot be opened", database.lastError());
    return connection;
}

std::unique_ptr<ActivityRows> ActivityConnection::openRows(const std::string& sql)
{
    QSqlQuery query(database_);
    // Must be set before exec. The rows are read once from first to last, so the driver need not
    // cache them for moving back.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision); // numbers come back exactly as the database holds them
    if (!query.exec(platform::toQt(sql)))
        fail("The activity query failed", query.lastError());

    // Taken once after exec, so the names and the value loop share one column order, even when no
    // row comes back.
    const QSqlRecord record = query.record();
    std::vector<std::string> columnNames;
    for (int column = 0; column < record.count(); ++column)
        columnNames.push_back(platform::fromQt(record.fieldName(column)));

    std::vector<ActivityRows::Row> rows;
    while (query.next()) {
        ActivityRows::Row row;
        row.reserve(columnNames.size());
        for (int column = 0; column < record.count(); ++column) {
            const QVariant value = query.value(column);
            // A database null becomes nullopt and stays distinct from an empty text; callers
            // choose what to show for it.
            row.push_back(value.isNull() ? std::nullopt : std::optional<std::string>(platform::fromQt(value.toString())));
        }
        rows.push_back(std::move(row));
    }
    // A connection lost while reading ends the rows early; that is a failure, not a short result.
    if (query.lastError().isValid())
        fail("Reading the activity rows failed", query.lastError());
    return std::make_unique<ActivityRows>(std::move(columnNames), std::move(rows));
}

} // namespace boardfeed
