#pragma once

#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

namespace boardfeed {

// The table of the embedded activity database. It is fixed so that users can fill it from their
// own systems; act_dt is local time as "YYYY-MM-DD HH:MM:SS".
inline const std::string kActivityTableDefinition =
    "CREATE TABLE activity (activity_num INTEGER, severity_id INTEGER, client_id TEXT, act_dt TEXT, refer_to TEXT, "
    "work_group_id TEXT, activity_type_id TEXT, status_id TEXT)";

// One row of the table; an empty value is stored as null.
struct ActivityRecord {
    std::optional<long long> activityNum;
    std::optional<long long> severityId;
    std::optional<std::string> clientId;
    std::optional<std::string> actDt;
    std::optional<std::string> referTo;
    std::optional<std::string> workGroupId;
    std::optional<std::string> activityTypeId;
    std::optional<std::string> statusId;
};

// act_dt of an activity that began the given number of seconds before now.
std::string actDtBefore(const QDateTime& now, long long seconds);

// Creates an embedded activity database at a drive path ("C:/activity.sqlite") that does not
// exist yet, holding the activity table with the given rows. The file appears complete or not at
// all. Raises PlatformError (DatabaseError) when it cannot be made, also when the file exists.
void createActivityDatabase(const std::string& drivePath, const std::vector<ActivityRecord>& records);

} // namespace boardfeed
