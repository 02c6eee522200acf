#pragma once

#include "boardfeed/engine/database/ActivityConnection.h"

#include <QSqlDatabase>
#include <QString>

namespace boardfeed {

// An ODBC data source, reached through Qt's ODBC driver. The password (or one written into the
// connect string by hand) reaches the driver as its password, never inside the database name.
class OdbcConnection : public ActivityConnection {
public:
    // The driver manager gives up a login after loginTimeoutSeconds and the driver a statement
    // after queryTimeoutSeconds.
    static std::unique_ptr<ActivityConnection> open(const std::string& dataSourceName, const ConnectString& parsed,
                                                    const Password& password, int loginTimeoutSeconds,
                                                    int queryTimeoutSeconds);
    ~OdbcConnection() override;

    std::string dbmsName() const override { return dbmsName_; }

protected:
    std::unique_ptr<ActivityRows> readRows(const std::string& sql, const std::vector<std::string>& columns) override;

private:
    OdbcConnection(const Password& password, int queryTimeoutSeconds);

    QString connectionName_;
    QSqlDatabase database_;
    std::string dbmsName_;    // read once, when the connection opened
    int queryTimeoutSeconds_; // every statement's limit
};

// The database name to hand to the ODBC driver of Qt for the fields of an ODBC connect string
// (its engine field aside). That driver puts "DSN=" in front of a name that holds neither
// "DRIVER=" nor "SERVER="; such a name therefore starts with the bare data source (from
// dataSourceName, or from the string's own DSN= field when that is empty), followed by the
// string's other fields.
std::string odbcDatabaseName(const std::string& dataSourceName, ConnectString odbc);

} // namespace boardfeed
