#pragma once

#include <string>

namespace boardfeed {

// The clause that adds severity 2 to the activity query when "Display Sev2" is ticked.
inline const std::string kSeverityTwoClause = "'2',";

// The activity statement in the dialect of the activity server, sent to it unchanged: the open
// problems, filtered on the last digit of their three-digit severity (1 and 7, and 2 when
// severityTwoClause is "'2',"), ordered by client, severity digit and activity number from the
// highest down.
std::string activityStatement(const std::string& severityTwoClause);

// The same question in the dialect of the embedded SQLite database: the same columns in the
// same order, the same filter and order, and time_out in the same "H: M:S" form, worked out from
// act_dt (local time, "YYYY-MM-DD HH:MM:SS") and the local clock.
std::string sqliteActivityStatement(const std::string& severityTwoClause);

} // namespace boardfeed
