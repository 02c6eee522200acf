#include "ActivityDatabase.h"

#include "ConnectString.h"

#include "platform/core/DriveMapping.h"
#include "platform/core/PlatformError.h"
#include "platform/qt/QtText.h"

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
    const std::string message = platform::fromQt(error.text().trimmed());
    throw PlatformError(ErrorNumber::DatabaseError, message.empty() ? what : what + ": " + message);
}

[[noreturn]] void fail(const std::string& what) { throw PlatformError(ErrorNumber::DatabaseError, what); }

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A driver may repeat what it was given in its messages; the password never reaches a window.
PlatformError withoutSecret(const PlatformError& failure, const std::string& secret)
{
    std::string text = failure.description();
    if (secret.empty() || text.find(secret) == std::string::npos)
        return failure;
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
        text.replace(at, secret.size(), "********");
    return PlatformError(failure.number(), text);
}

QString newConnectionName()
{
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
    if (eof())
        fail("No current row: the rows are already past their end");
    ++position_;
}

std::optional<std::string> ActivityRows::field(const std::string& name) const
{
    const auto column = std::find_if(columnNames_.begin(), columnNames_.end(), [&](const std::string& columnName) {
        return equalsIgnoringCase(columnName, name);
    });
    if (column == columnNames_.end())
        fail("The rows have no column " + name);
    if (eof())
        fail("No current row");
    return rows_[position_][static_cast<std::size_t>(column - columnNames_.begin())];
}

std::string odbcDatabaseName(const std::string& dataSourceName, const std::string& odbcConnectionString)
{
    ConnectString odbc = ConnectString::parse(";" + odbcConnectionString);
    if (odbc.value("DRIVER") || odbc.value("SERVER"))
        return odbcConnectionString;

    const std::string dataSource = dataSourceName.empty() ? odbc.value("DSN").value_or("") : dataSourceName;
    odbc.remove("DSN");
    return odbc.fields.empty() ? dataSource : dataSource + odbc.text();
}

ActivityConnection::ActivityConnection(DatabaseEngine engine, const QString& connectionName, std::string secret)
    : engine_(engine), connectionName_(connectionName), secret_(std::move(secret))
{
}

ActivityConnection::~ActivityConnection()
{
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

std::unique_ptr<ActivityConnection> ActivityConnection::open(const std::string& dataSourceName,
                                                             const std::string& connectString,
                                                             const std::string& password)
{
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

    const bool odbc = engine == DatabaseEngine::Odbc;
    const QString driver = odbc ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver))
        fail("The database driver " + platform::fromQt(driver) + " is not installed");

    std::unique_ptr<ActivityConnection> connection(new ActivityConnection(*engine, newConnectionName(), password));
    QSqlDatabase& database = connection->database_;
    database = QSqlDatabase::addDatabase(driver, connection->connectionName_);

    if (odbc) {
        // A password written into the connect string by hand goes the same way as a stored one:
        // through setPassword, never inside the database name.
        const std::string withoutPwd = withoutPassword(connectString);
        const auto fieldsStart = withoutPwd.find(';');
        const std::string odbcConnection =
            fieldsStart == std::string::npos ? std::string() : withoutPwd.substr(fieldsStart + 1);
        database.setDatabaseName(platform::toQt(odbcDatabaseName(dataSourceName, odbcConnection)));
        // The driver appends ";PWD=" and the password as they stand; braces keep a ";" inside it.
        database.setPassword(platform::toQt(ConnectString::quotedValue(password)));
    } else {
        const std::string file = parsed.value("DATABASE").value_or("");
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
    try {
        return readRows(sql);
    } catch (const PlatformError& failure) {
        throw withoutSecret(failure, secret_);
    }
}

std::unique_ptr<ActivityRows> ActivityConnection::readRows(const std::string& sql)
{
    QSqlQuery query(database_);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision); // numbers come back exactly as the database holds them
    if (!query.exec(platform::toQt(sql)))
        fail("The activity query failed", query.lastError());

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
            row.push_back(value.isNull() ? std::nullopt
                                         : std::optional<std::string>(platform::fromQt(value.toString())));
        }
        rows.push_back(std::move(row));
    }
    // A connection lost while reading ends the rows early; that is a failure, not a short result.
    if (query.lastError().isValid())
        fail("Reading the activity rows failed", query.lastError());
    return std::make_unique<ActivityRows>(std::move(columnNames), std::move(rows));
}

} // namespace boardfeed
