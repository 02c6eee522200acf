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

std::unique_ptr<ActivityConnection> OdbcConnection::make(const std::string& dataSourceName, const ConnectString& parsed,
                                                         const Password& password, int loginTimeoutSeconds,
                                                         int queryTimeoutSeconds)
{
    return std::unique_ptr<ActivityConnection>(
        new OdbcConnection(dataSourceName, parsed, password, loginTimeoutSeconds, queryTimeoutSeconds));
}

OdbcConnection::OdbcConnection(const std::string& dataSourceName, const ConnectString& parsed, const Password& password,
                               int loginTimeoutSeconds, int queryTimeoutSeconds)
    : ActivityConnection(password), dataSourceName_(dataSourceName), parsed_(parsed),
      loginTimeoutSeconds_(loginTimeoutSeconds), connectionName_(newConnectionName()),
      queryTimeoutSeconds_(queryTimeoutSeconds)
{
}

OdbcConnection::~OdbcConnection()
{
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

// Qt makes the connection's handle inside its open and hands it out only once the login has
// ended, so a cancel during the login cannot reach the driver; the login's own time limit
// bounds it, and the cancelled connection is closed as soon as the driver returns.
void OdbcConnection::login()
{
    const QString driver = QStringLiteral("QODBC");
    if (!QSqlDatabase::isDriverAvailable(driver))
        failDatabase("The database driver " + platform::fromQt(driver) + " is not installed");

    database_ = QSqlDatabase::addDatabase(driver, connectionName_);
    // A password written into the connect string by hand goes the same way as a stored one:
    // through setPassword, never inside the database name.
    ConnectString odbc = parsed_;
    odbc.remove("PWD");
    database_.setDatabaseName(platform::toQt(odbcDatabaseName(dataSourceName_, std::move(odbc))));
    // The driver appends ";PWD=" and the password as they stand; braces keep a ";" inside it.
    database_.setPassword(platform::toQt(ConnectString::quotedValue(password().reveal())));
    // The connection timeout bounds the requests that are not statements, reading the rows among them.
    database_.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%2")
                                    .arg(loginTimeoutSeconds_)
                                    .arg(queryTimeoutSeconds_));
    if (!database_.open())
        fail("The activity database cannot be opened (" + whereTo(dataSourceName_, parsed_) + ")",
             database_.lastError());
    dbmsName_ = dbmsNameOf(database_);
}

// Published from the statement's preparation until its rows are read, whichever way they are.
class OdbcConnection::StatementUnderWay {
public:
    StatementUnderWay(OdbcConnection& connection, SQLHANDLE statement) : connection_(connection)
    {
        const std::lock_guard<std::mutex> lock(connection_.statementMutex_);
        connection_.statement_ = statement;
    }
    ~StatementUnderWay()
    {
        const std::lock_guard<std::mutex> lock(connection_.statementMutex_);
        // A statement that a cancel ended is closed before Qt frees it: one driver would keep what
        // it had of the cancelled execution.
        if (connection_.cancelled() && connection_.statement_)
            SQLFreeStmt(static_cast<SQLHANDLE>(connection_.statement_), SQL_CLOSE);
        connection_.statement_ = nullptr;
    }
    StatementUnderWay(const StatementUnderWay&) = delete;
    StatementUnderWay& operator=(const StatementUnderWay&) = delete;

private:
    OdbcConnection& connection_;
};

void OdbcConnection::interrupt()
{
    const std::lock_guard<std::mutex> lock(statementMutex_);
    if (statement_)
        SQLCancel(static_cast<SQLHANDLE>(statement_));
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
    const StatementUnderWay underWay(*this, statement);
    if (statement != SQL_NULL_HANDLE)
        SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(queryTimeoutSeconds_)), 0);
    // A cancel that came before the handle was known keeps the statement from running.
    if (cancelled())
        failDatabase(kCancelledWork);
    if (!query.exec())
        fail("The activity query failed", query.lastError());

    return readRowBlocks(odbcHandle(database_.driver()->handle()), statement, columns);
}

} // namespace boardfeed
