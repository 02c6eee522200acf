/*
 * Opens the database with the engine that the connect string names and runs statements on it. Both
 * ways in, open and openRows, wrap the engine's work in the same manner: a PlatformError is
 * caught, the password is taken out of its text, and it is raised again for the caller.
 */
#include "boardfeed/engine/database/ActivityConnection.h"

#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/DatabaseFailure.h"
#include "boardfeed/engine/database/OdbcConnection.h"
#include "boardfeed/engine/database/SqliteConnection.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "platform/core/PlatformError.h"

namespace boardfeed {

using platform::PlatformError;

namespace {

// A driver may repeat what it was given in its messages; the password never reaches a window.
PlatformError masked(const PlatformError& failure, const Password& password)
{
    // The error number is kept, so callers can still tell the kind of failure.
    return PlatformError(failure.number(), password.masked(failure.description()));
}

std::unique_ptr<ActivityConnection> openEngine(const DatabaseSettings& settings, const ConnectString& parsed,
                                               const Password& password)
{
    const std::optional<DatabaseEngine> engine = parsed.namedEngine();
    if (!engine)
        failDatabase("The connect string names no database engine this program knows: it must begin with "
                     "\"ODBC;\" or \"SQLite;\"");
    // SQLite gets no login time limit, only the one for queries.
    if (*engine == DatabaseEngine::Sqlite)
        return SqliteConnection::open(parsed, password, settings.QueryTimeoutSeconds);
    return OdbcConnection::open(settings.DataSourceName, parsed, password, settings.LoginTimeoutSeconds,
                                settings.QueryTimeoutSeconds);
}

} // namespace

std::unique_ptr<ActivityConnection> ActivityConnection::open(const DatabaseSettings& settings, const Password& password)
{
    const ConnectString parsed = ConnectString::parse(settings.ConnectString);
    // A password passed in wins; an empty one falls back to the PWD= field. It is settled before
    // the try, so that masking covers a hand-written password too.
    const Password secret = password.empty() ? Password(parsed.value("PWD").value_or("")) : password;
    try {
        return openEngine(settings, parsed, secret);
    } catch (const PlatformError& failure) {
        throw masked(failure, secret);
    }
}

std::unique_ptr<ActivityRows> ActivityConnection::openRows(const std::string& sql,
                                                           const std::vector<std::string>& columns)
{
    try {
        return readRows(sql, columns);
    } catch (const PlatformError& failure) {
        // The password kept since the open is used, as the caller no longer has it here.
        throw masked(failure, password_);
    }
}

} // namespace boardfeed
