#include "ActivityQuery.h"

#include "ActivityDatabase.h"
#include "ActivityStatement.h"
#include "DatabaseSettings.h"
#include "PasswordSource.h"

namespace boardfeed {

ActivityQuery::ActivityQuery(const PasswordSource& passwords) : passwords_(passwords) {}

ActivityQuery::~ActivityQuery() = default;

void ActivityQuery::OpenActivityQuery(const std::string& severityTwoClause, const DatabaseSettings& settings)
{
    ActivitySql = activityStatement(severityTwoClause);

    ActivityRs.reset();
    ActivityDb.reset();

    ActivityDb =
        ActivityConnection::open(settings.DataSourceName, settings.ConnectString, passwords_.passwordFor(settings));
    ActivityRs = ActivityDb->openRows(
        ActivityDb->engine() == DatabaseEngine::Odbc ? ActivitySql : sqliteActivityStatement(severityTwoClause));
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
    return {ActivityRs->field("activity_num").value_or(""), ActivityRs->field("Severity").value_or(""),
            ActivityRs->field("time_out").value_or("")};
}

} // namespace boardfeed
