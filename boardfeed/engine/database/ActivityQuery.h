#pragma once

#include "platform/core/PlatformError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace boardfeed {

class ActivityConnection;
class ActivityRows;
class PasswordSource;
struct DatabaseSettings;

// The columns of the activity statement that the program reads, by their place in ActivityRs;
// the other columns of the statement are not read.
enum ActivityColumn : std::size_t { ActivityNumColumn, SeverityColumn, TimeOutColumn };

// The current row as the three activity labels show it; a missing value is empty text, and
// with no current row (a result without rows) all three are empty.
struct ActivityShown {
    std::string activityNumber;
    std::string severity;
    std::string duration;

    bool operator==(const ActivityShown& other) const
    {
        return activityNumber == other.activityNumber && severity == other.severity && duration == other.duration;
    }
};

// The activity query of a run: the statement, the connection and the rows it returned. It hands
// the current row to whoever shows it (CurrentActivity) and keeps no window of its own.
class ActivityQuery {
public:
    explicit ActivityQuery(const PasswordSource& passwords);
    ~ActivityQuery();
    ActivityQuery(const ActivityQuery&) = delete;
    ActivityQuery& operator=(const ActivityQuery&) = delete;

    std::string ActivitySql; // the statement as last built, in the server's dialect
    std::unique_ptr<ActivityConnection> ActivityDb;
    std::unique_ptr<ActivityRows> ActivityRs;

    // Builds the statement with the severity 2 clause ("'2'," or empty) and runs it on the
    // database of the settings; the first row becomes current. Raises PlatformError
    // (DatabaseError) when the database fails; the connection and rows of an earlier open are
    // released first, so a failed open leaves nothing stale to walk.
    void OpenActivityQuery(const std::string& severityTwoClause, const DatabaseSettings& settings);
    // The same for a refresh: new rows, or, when the database fails, the connection and rows of
    // the last good open kept as they were and the failure given back.
    std::optional<platform::PlatformError> Requery(const std::string& severityTwoClause,
                                                   const DatabaseSettings& settings);
    // The activity statement in the dialect of the engine the connection reached.
    static std::string StatementFor(const ActivityConnection& connection, const std::string& severityTwoClause);
    void ShowFirstActivity();
    // 1 when the next row became current, 0 at the end of the rows.
    int16_t ShowNextActivity();

    ActivityShown CurrentActivity() const;
    // False past the last row, and for a result without rows.
    bool HasCurrentRow() const;

private:
    const PasswordSource& passwords_;
};

} // namespace boardfeed
