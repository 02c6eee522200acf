/*
 * Runs the activity statement through a PendingQuery and walks the rows it brings back.
 * OpenActivityQuery and Requery both go through Answered, which allows one open at a time; they
 * differ in what becomes of the old rows when no new ones come. The walk then uses
 * ShowFirstActivity, ShowNextActivity and CurrentActivity on ActivityRs, which may be null.
 */
#include "boardfeed/engine/database/ActivityQuery.h"

#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/DatabaseFailure.h"
#include "boardfeed/engine/database/PendingQuery.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include <chrono>
#include <string>
#include <vector>

namespace boardfeed {

namespace {

// By their places in ActivityColumn.
const std::vector<std::string> kReadColumns{"activity_num", "Severity", "time_out"};

// Bounds the destructor's wait for an open that was given up.
constexpr std::chrono::seconds kLongestOpen{30};

} // namespace

ActivityQuery::ActivityQuery(const PasswordSource& passwords) : passwords_(passwords) {}

ActivityQuery::~ActivityQuery()
{
    // Longer than any open takes within its time limits; a program that ends does not get here.
    if (unfinished_)
        unfinished_->waitUntilEnded(kLongestOpen);
}

bool ActivityQuery::OpenActivityQuery(const std::string& severityTwoClause, const DatabaseSettings& settings,
                                      const WhileWaiting& whileWaiting)
{
    // Released before the new open, so a failure or a given-up wait leaves no rows at all.
    ActivityRs.reset();
    ActivityRs = Answered(settings, whileWaiting, severityTwoClause);
    return ActivityRs != nullptr;
}

std::optional<platform::PlatformError> ActivityQuery::Requery(const std::string& severityTwoClause,
                                                              const DatabaseSettings& settings,
                                                              const WhileWaiting& whileWaiting)
{
    try {
        // The old rows are replaced only once new ones are here; a null result means the wait was
        // given up and is not reported as a failure.
        if (std::unique_ptr<ActivityRows> rows = Answered(settings, whileWaiting, severityTwoClause))
            ActivityRs = std::move(rows);
        return std::nullopt;
    } catch (const platform::PlatformError& failure) {
        return failure;
    }
}

std::unique_ptr<ActivityRows> ActivityQuery::Answered(const DatabaseSettings& settings,
                                                      const WhileWaiting& whileWaiting,
                                                      const std::string& severityTwoClause)
{
    // A server that hangs would otherwise gather one waiting connection per try.
    if (unfinished_ && !unfinished_->done())
        failDatabase("The database has not answered an earlier open yet; no further one is started until it does");

    // The clause is captured by value because a given-up open can outlive this call.
    unfinished_ = PendingQuery::start(
        settings, passwords_.passwordFor(settings),
        [severityTwoClause](const ActivityConnection& connection) {
            return StatementFor(connection, severityTwoClause);
        },
        kReadColumns);
    std::optional<PendingQuery::Answer> answer = unfinished_->await(settings, whileWaiting);
    // Leaves unfinished_ set, so the next call can see whether this open has ended.
    if (!answer)
        return nullptr;
    // Dropped before a failure is raised, so a failed answer does not hold up the next try. The
    // statement and server name are stored first as well and describe the failed try.
    unfinished_.reset();
    ActivitySql = answer->statement;
    ServerName = answer->dbmsName;
    if (answer->failure)
        throw *answer->failure;
    return std::move(answer->rows);
}

std::string ActivityQuery::StatementFor(const ActivityConnection& connection, const std::string& severityTwoClause)
{
    return activityStatement(dialectForDbms(connection.dbmsName()), severityTwoClause);
}

void ActivityQuery::ShowFirstActivity()
{
    if (ActivityRs)
        ActivityRs->moveFirst();
}

// With three rows and the first one current, the calls return 1, 1 and then 0. Further calls stay
// at 0, because the check keeps moveNext from raising past the end.
int16_t ActivityQuery::ShowNextActivity()
{
    if (!HasCurrentRow())
        return 0;
    ActivityRs->moveNext();
    return HasCurrentRow() ? 1 : 0;
}

bool ActivityQuery::HasCurrentRow() const { return ActivityRs && !ActivityRs->eof(); }

ActivityShown ActivityQuery::CurrentActivity() const
{
    // Checked first because reading a value without a current row raises the database error.
    if (!HasCurrentRow())
        return {};
    return {ActivityRs->value(ActivityNumColumn).value_or(""), ActivityRs->value(SeverityColumn).value_or(""),
            ActivityRs->value(TimeOutColumn).value_or("")};
}

} // namespace boardfeed
