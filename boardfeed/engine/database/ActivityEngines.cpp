#include "boardfeed/engine/database/ActivityEngines.h"

#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/core/query/Password.h"
#include "boardfeed/engine/database/DatabaseFailure.h"
#include "boardfeed/engine/database/OdbcConnection.h"
#include "boardfeed/engine/database/SqliteConnection.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

namespace boardfeed {

std::unique_ptr<ActivityConnection> connectionFor(const DatabaseSettings& settings, const ConnectString& parsed,
                                                  const Password& password)
{
    const Password secret = password.empty() ? Password(parsed.value("PWD").value_or("")) : password;
    const std::optional<DatabaseEngine> engine = parsed.namedEngine();
    if (!engine)
        failDatabase("The connect string names no database engine this program knows: it must begin with "
                     "\"ODBC;\" or \"SQLite;\"");
    if (*engine == DatabaseEngine::Sqlite)
        return SqliteConnection::make(parsed, secret, settings.QueryTimeoutSeconds);
    return OdbcConnection::make(settings.DataSourceName, parsed, secret, settings.LoginTimeoutSeconds,
                                settings.QueryTimeoutSeconds);
}

} // namespace boardfeed
