/*
 * Reads both settings afresh on each call and fills in a missing connect string.
 */
#include "DatabaseSettings.h"

#include "platform/QtText.h"

#include <QSettings>

namespace boardfeed {

DatabaseSettings DatabaseSettings::read()
{
    const QSettings settings(QStringLiteral("wallboard"), QStringLiteral("Boardfeed"));
    DatabaseSettings result;
    result.DataSourceName = platform::fromQt(settings.value(QStringLiteral("DataSourceName")).toString());
    result.ConnectString = platform::fromQt(settings.value(QStringLiteral("ConnectString")).toString());

    // For "Plant" alone this gives "ODBC;", whose empty remainder makes odbcDatabaseName return
    // just "Plant".
    if (result.ConnectString.empty())
        result.ConnectString = result.DataSourceName.empty() ? "SQLite;DATABASE=" + kDefaultActivityDatabase : "ODBC;";
    return result;
}

} // namespace boardfeed
