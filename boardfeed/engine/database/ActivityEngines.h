#pragma once

#include <memory>

namespace boardfeed {

class ActivityConnection;
class Password;
struct ConnectString;
struct DatabaseSettings;

// The connection of the engine that the connect string's first field names: "ODBC;" an ODBC
// data source, "SQLite;" the embedded database file of its DATABASE= field (a drive path). It is
// not connected yet. The password is the one of the credential store, or empty, in which case a
// PWD= written into the connect string by hand counts. An engine this program does not know
// raises the database error.
std::unique_ptr<ActivityConnection> connectionFor(const DatabaseSettings& settings, const ConnectString& parsed,
                                                  const Password& password);

} // namespace boardfeed
