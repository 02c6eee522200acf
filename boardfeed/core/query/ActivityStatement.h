#pragma once

#include <string>
#include <string_view>

namespace boardfeed {

// The clause that adds severity 2 to the activity query when "Display Sev2" is ticked.
inline const std::string kSeverityTwoClause = "'2',";

// The statement of the activity server, sent to it unchanged: the open problems, filtered on the
// last digit of their three-digit severity (1 and 7, and 2 when severityTwoClause is "'2',"),
// ordered by client, severity digit and activity number from the highest down.
std::string activityStatement(const std::string& severityTwoClause);

// The SQL dialects the activity statement is written in. Own is the activity server's own text,
// byte for byte.
enum class SqlDialect { Own, Sqlite, PostgreSql, MariaDb };

// The dialect for the server a driver names (the ODBC SQL_DBMS_NAME): "PostgreSQL", "MariaDB"
// or "MySQL", "SQLite", letter case aside; every other server is given the statement's own text.
SqlDialect dialectForDbms(std::string_view dbmsName);

// The dialect's name as a log line gives it.
std::string_view dialectName(SqlDialect dialect);

// The activity statement in the dialect. Every dialect gives the rows of the own text in its
// order: NULL before every value in ascending order, texts compared byte by byte and 'PROBLEM'
// and 'OPENED' matched exactly, whatever the server's collation.
std::string activityStatement(SqlDialect dialect, const std::string& severityTwoClause);

} // namespace boardfeed
