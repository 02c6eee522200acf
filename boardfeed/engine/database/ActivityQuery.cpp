#include "boardfeed/engine/database/ActivityQuery.h"

#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/DatabaseFailure.h"
#include "boardfeed/engine/database/PendingQuery.h"
#include "boardfeed/engine/database/QueryThreads.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include <string>
#include <vector>

namespace boardfeed {

namespace {

// By their places in ActivityColumn.
const std::vector<std::string> kReadColumns{"activity_num", "Severity", "time_out"};

} // namespace

ActivityQuery::ActivityQuery(const PasswordSource& passwords) : passwords_(passwords) {}

ActivityQuery::~ActivityQuery() = default;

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
    if (underWay_)
        failDatabase("An earlier open of the database is still awaited; no further one is started until it ends");
    const std::vector<std::string> lingering = QueryThreads::instance().lingeringNames();
    if (lingering.size() >= QueryThreads::kMostLingering)
        failDatabase(std::to_string(lingering.size()) +
                     " database opens that were cancelled are still inside the database's driver, which has not "
                     "ended them (" +
                     lingering.front() + ", " + lingering.back() +
                     "); no further open is started until one of them ends");

    struct UnderWay {
        bool& flag;
        explicit UnderWay(bool& f) : flag(f) { flag = true; }
        ~UnderWay() { flag = false; }
    } underWay(underWay_);
    CancelledByStop = false;
    const ConnectString parsed = ConnectString::parse(settings.ConnectString); // once per open
    // Past a time limit or at a wait given up, the open is cancelled when it goes.
    const std::unique_ptr<PendingQuery> pending = PendingQuery::start(
        settings, parsed, passwords_.passwordFor(settings, parsed),
        [severityTwoClause](const ActivityConnection& connection) {
            return StatementFor(connection, severityTwoClause);
        },
        kReadColumns);
    std::optional<PendingQuery::Answer> answer = pending->await(settings, whileWaiting);
    if (!answer) {
        CancelledByStop = true;
        return nullptr;
    }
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
