#include "boardfeed/engine/database/OdbcConnection.h"

#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/DatabaseFailure.h"
#include "boardfeed/engine/database/OdbcRowBlocks.h"

#include "platform/qt/QtText.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>

namespace boardfeed {

namespace {

[[noreturn]] void fail(const std::string& what, const QSqlError& error)
{
    const std::string message = platform::fromQt(error.text().trimmed());
    failDatabase(message.empty() ? what : what + ": " + message);
}

// The ODBC handle behind one of Qt's objects (a driver's connection, a result's statement).
SQLHANDLE odbcHandle(const QVariant& handle)
{
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return SQL_NULL_HANDLE;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}

std::string dbmsNameOf(const QSqlDatabase& database)
{
    const SQLHANDLE connection = odbcHandle(database.driver()->handle());
    SQLCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (connection == SQL_NULL_HANDLE ||
        !SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DBMS_NAME, name, sizeof name, &length)))
        return {};
    return std::string(reinterpret_cast<const char*>(name), std::min<std::size_t>(length, sizeof name - 1));
}

// Where the program tried to go, for a person to check: the data source, or the server or
// driver that a connect string without one names.
std::string whereTo(const std::string& dataSourceName, const ConnectString& parsed)
{
    const std::string dataSource = dataSourceName.empty() ? parsed.value("DSN").value_or("") : dataSourceName;
    if (!dataSource.empty())
        return "data source " + dataSource;
    if (const auto server = parsed.value("SERVER"))
        return "server " + *server;
    return "driver " + parsed.value("DRIVER").value_or("unnamed");
}

QString newConnectionName()
{
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("boardfeed-activity-%1").arg(++counter);
}

} // namespace

std::string odbcDatabaseName(const std::string& dataSourceName, ConnectString odbc)
{
    if (odbc.value("DRIVER") || odbc.value("SERVER"))
        return odbc.fieldsText();

    const std::string dataSource = dataSourceName.empty() ? odbc.value("DSN").value_or("") : dataSourceName;
    odbc.remove("DSN");
    return odbc.fields.empty() ? dataSource : dataSource + ";" + odbc.fieldsText();
}

OdbcConnection::OdbcConnection(const Password& password, int queryTimeoutSeconds)
    : ActivityConnection(password), connectionName_(newConnectionName()), queryTimeoutSeconds_(queryTimeoutSeconds)
{
}

OdbcConnection::~OdbcConnection()
{
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

std::unique_ptr<ActivityConnection> OdbcConnection::open(const std::string& dataSourceName, const ConnectString& parsed,
                                                         const Password& password, int loginTimeoutSeconds,
                                                         int queryTimeoutSeconds)
{
    const QString driver = QStringLiteral("QODBC");
    if (!QSqlDatabase::isDriverAvailable(driver))
        failDatabase("The database driver " + platform::fromQt(driver) + " is not installed");

    std::unique_ptr<OdbcConnection> connection(new OdbcConnection(password, queryTimeoutSeconds));
    QSqlDatabase& database = connection->database_;
    database = QSqlDatabase::addDatabase(driver, connection->connectionName_);
    // A password written into the connect string by hand goes the same way as a stored one:
    // through setPassword, never inside the database name.
    ConnectString odbc = parsed;
    odbc.remove("PWD");
    database.setDatabaseName(platform::toQt(odbcDatabaseName(dataSourceName, std::move(odbc))));
    // The driver appends ";PWD=" and the password as they stand; braces keep a ";" inside it.
    database.setPassword(platform::toQt(ConnectString::quotedValue(password.reveal())));
    // The connection timeout bounds the requests that are not statements, reading the rows among them.
    database.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%2")
                                   .arg(loginTimeoutSeconds)
                                   .arg(queryTimeoutSeconds));
    if (!database.open())
        fail("The activity database cannot be opened (" + whereTo(dataSourceName, parsed) + ")", database.lastError());
    connection->dbmsName_ = dbmsNameOf(database);
    return connection;
}

std::unique_ptr<ActivityRows> OdbcConnection::readRows(const std::string& sql, const std::vector<std::string>& columns)
{
    QSqlQuery query(database_);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision); // numbers come back exactly as the database holds them
    // Prepared first, so that the statement's time limit can be set on its handle before it runs.
    if (!query.prepare(platform::toQt(sql)))
        fail("The activity query failed", query.lastError());
    const SQLHANDLE statement = odbcHandle(query.result()->handle());
    if (statement != SQL_NULL_HANDLE)
        SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(queryTimeoutSeconds_)), 0);
    if (!query.exec())
        fail("The activity query failed", query.lastError());

    return readRowBlocks(odbcHandle(database_.driver()->handle()), statement, columns);
}

} // namespace boardfeed
