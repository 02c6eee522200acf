#pragma once

#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/engine/database/ActivityConnection.h"

#include <QSqlDatabase>
#include <QString>

#include <mutex>

namespace boardfeed {

// An ODBC data source, reached through Qt's ODBC driver. The password (or one written into the
// connect string by hand) reaches the driver as its password, never inside the database name.
class OdbcConnection : public ActivityConnection {
public:
    // The driver manager gives up a login after loginTimeoutSeconds and the driver a statement
    // after queryTimeoutSeconds. A cancel reaches the statement under way through SQLCancel.
    static std::unique_ptr<ActivityConnection> make(const std::string& dataSourceName, const ConnectString& parsed,
                                                    const Password& password, int loginTimeoutSeconds,
                                                    int queryTimeoutSeconds);
    ~OdbcConnection() override;

    std::string dbmsName() const override { return dbmsName_; }

protected:
    void login() override;
    std::unique_ptr<ActivityRows> readRows(const std::string& sql, const std::vector<std::string>& columns) override;
    void interrupt() override;

private:
    OdbcConnection(const std::string& dataSourceName, const ConnectString& parsed, const Password& password,
                   int loginTimeoutSeconds, int queryTimeoutSeconds);

    // The statement handle under way, for a cancel from another thread; null between statements.
    class StatementUnderWay;

    std::string dataSourceName_;
    ConnectString parsed_;
    int loginTimeoutSeconds_;
    QString connectionName_;
    QSqlDatabase database_;
    std::string dbmsName_;    // read once, when the connection opened
    int queryTimeoutSeconds_; // every statement's limit
    std::mutex statementMutex_;
    void* statement_ = nullptr; // the SQLHSTMT under way
};

// The database name to hand to the ODBC driver of Qt for the fields of an ODBC connect string
// (its engine field aside). That driver puts "DSN=" in front of a name that holds neither
// "DRIVER=" nor "SERVER="; such a name therefore starts with the bare data source (from
// dataSourceName, or from the string's own DSN= field when that is empty), followed by the
// string's other fields.
std::string odbcDatabaseName(const std::string& dataSourceName, ConnectString odbc);

} // namespace boardfeed
