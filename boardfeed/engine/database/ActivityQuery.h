#pragma once

#include "platform/core/PlatformError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace boardfeed {

class ActivityConnection;
class ActivityRows;
class PasswordSource;
class PendingQuery;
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

// The activity query of a run: the statement, and the rows it returned. It hands the current row
// to whoever shows it (CurrentActivity) and keeps no window of its own.
//
// The database is opened and read away from the caller's thread. While it works, the caller's
// wait (WhileWaiting) runs again and again: it hands over to the event loop and says whether to
// go on waiting. An open given up that way, or one past its time limit, is cancelled; one whose
// driver ignores the cancel is left to end on its own (QueryThreads) and does not hold up the
// next open, unless QueryThreads::kMostLingering such are still inside their drivers.
class ActivityQuery {
public:
    // Hands over to the event loop for a while; false gives the wait up.
    using WhileWaiting = std::function<bool()>; // as PendingQuery::WhileWaiting

    explicit ActivityQuery(const PasswordSource& passwords);
    ~ActivityQuery();
    ActivityQuery(const ActivityQuery&) = delete;
    ActivityQuery& operator=(const ActivityQuery&) = delete;

    std::string ActivitySql; // the statement as last sent, in the dialect of the server it reached
    std::string ServerName;  // the server the last open reached, as its driver names it
    std::unique_ptr<ActivityRows> ActivityRs;
    bool CancelledByStop = false; // the last open's wait was given up, and its work cancelled

    // Builds the statement with the severity 2 clause ("'2'," or empty) for the server of the
    // settings and runs it there; the first row becomes current. Raises PlatformError
    // (DatabaseError) when the database fails or does not answer within the settings' time
    // limits; the rows of an earlier open are released first, so a failed open leaves nothing
    // stale to walk. False, and no rows, when the wait was given up. Without a wait, the caller's
    // thread sleeps until the answer comes.
    bool OpenActivityQuery(const std::string& severityTwoClause, const DatabaseSettings& settings,
                           const WhileWaiting& whileWaiting = {});
    // The same for a refresh: new rows, or, when the database fails, the rows of the last good
    // open kept as they were and the failure given back. A wait given up keeps them too.
    std::optional<platform::PlatformError> Requery(const std::string& severityTwoClause,
                                                   const DatabaseSettings& settings,
                                                   const WhileWaiting& whileWaiting = {});
    // The activity statement in the dialect of the server the connection reached.
    static std::string StatementFor(const ActivityConnection& connection, const std::string& severityTwoClause);

    void ShowFirstActivity();
    // 1 when the next row became current, 0 at the end of the rows.
    int16_t ShowNextActivity();

    ActivityShown CurrentActivity() const;
    // False past the last row, and for a result without rows.
    bool HasCurrentRow() const;

private:
    std::unique_ptr<ActivityRows> Answered(const DatabaseSettings& settings, const WhileWaiting& whileWaiting,
                                           const std::string& severityTwoClause);

    const PasswordSource& passwords_;
    bool underWay_ = false; // an open is awaited (a caller's wait may hand over to another caller)
};

} // namespace boardfeed
