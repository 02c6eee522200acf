#include "boardfeed/engine/database/ActivityQuery.h"

#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityRows.h"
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

void ActivityQuery::OpenActivityQuery(const std::string& severityTwoClause, const DatabaseSettings& settings)
{
    ActivitySql = activityStatement(severityTwoClause);

    ActivityRs.reset();
    ActivityDb.reset();

    ActivityDb = ActivityConnection::open(settings, passwords_.passwordFor(settings));
    ActivityRs = ActivityDb->openRows(StatementFor(*ActivityDb, severityTwoClause), kReadColumns);
}

std::optional<platform::PlatformError> ActivityQuery::Requery(const std::string& severityTwoClause,
                                                              const DatabaseSettings& settings)
{
    std::unique_ptr<ActivityConnection> goodConnection = std::move(ActivityDb);
    std::unique_ptr<ActivityRows> goodRows = std::move(ActivityRs);
    try {
        OpenActivityQuery(severityTwoClause, settings);
        return std::nullopt;
    } catch (const platform::PlatformError& failure) {
        ActivityDb = std::move(goodConnection);
        ActivityRs = std::move(goodRows);
        return failure;
    }
}

std::string ActivityQuery::StatementFor(const ActivityConnection& connection, const std::string& severityTwoClause)
{
    return connection.engine() == DatabaseEngine::Odbc ? activityStatement(severityTwoClause)
                                                       : sqliteActivityStatement(severityTwoClause);
}

void ActivityQuery::ShowFirstActivity()
{
    if (ActivityRs)
        ActivityRs->moveFirst();
}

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
    if (!HasCurrentRow())
        return {};
    return {ActivityRs->value(ActivityNumColumn).value_or(""), ActivityRs->value(SeverityColumn).value_or(""),
            ActivityRs->value(TimeOutColumn).value_or("")};
}

} // namespace boardfeed
