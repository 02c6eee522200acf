/*
 * Runs the activity query for the given settings and steps through its rows one at a time.
 * OpenActivityQuery must succeed before a row can be shown; the later calls share its ActivityRs,
 * and without rows they give 0 or empty texts instead of failing.
 */
#include "ActivityQuery.h"

#include "ActivityDatabase.h"
#include "ActivityStatement.h"
#include "DatabaseSettings.h"
#include "PasswordSource.h"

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

    // Dropped before the new open, so that a failure there leaves no rows of the earlier run to be
    // shown.
    ActivityRs.reset();
    ActivityDb.reset();

    ActivityDb =
        ActivityConnection::open(settings.DataSourceName, settings.ConnectString, passwords_.passwordFor(settings));
    ActivityRs = ActivityDb->openRows(
        ActivityDb->engine() == DatabaseEngine::Odbc ? ActivitySql : sqliteActivityStatement(severityTwoClause),
        kReadColumns);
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
    // The step past the last row gives 0 too: with two rows the first call gives 1, the second 0.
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
