#include "Module1.h"

#include "ActivityDatabase.h"
#include "ActivityDisplay.h"
#include "ActivityStatement.h"
#include "DatabaseSettings.h"
#include "PasswordSource.h"

namespace boardfeed {

namespace {

// The labels show a missing value as empty text, as the flat file does. With no current row
// (a result without rows) all three labels are emptied: the board has no open problem to show.
void showCurrentRow(ActivityDisplay* display, const ActivityRows* rows)
{
    if (display == nullptr)
        return;
    if (rows == nullptr || rows->eof()) {
        display->showActivity({}, {}, {});
        return;
    }
    display->showActivity(rows->field("activity_num").value_or(""), rows->field("Severity").value_or(""),
                          rows->field("time_out").value_or(""));
}

} // namespace

void Module1::OpenActivityQuery()
{
    ActivitySql = activityStatement(SeverityTwoClause);

    // A failed open must not leave the rows of an earlier Start behind to be walked again.
    ActivityRs.reset();
    ActivityDb.reset();

    const DatabaseSettings settings = DatabaseSettings::read();
    ActivityDb = ActivityConnection::open(settings.DataSourceName, settings.ConnectString,
                                          Passwords->passwordFor(settings.DataSourceName));
    ActivityRs = ActivityDb->openRows(ActivityDb->engine() == DatabaseEngine::Odbc
                                          ? ActivitySql
                                          : sqliteActivityStatement(SeverityTwoClause));
    showCurrentRow(Display, ActivityRs.get());
}

void Module1::ShowFirstActivity()
{
    if (ActivityRs)
        ActivityRs->moveFirst();
    showCurrentRow(Display, ActivityRs.get());
}

int16_t Module1::ShowNextActivity()
{
    if (!ActivityRs || ActivityRs->eof())
        return 0;
    ActivityRs->moveNext();
    if (ActivityRs->eof())
        return 0;
    showCurrentRow(Display, ActivityRs.get());
    return 1;
}

} // namespace boardfeed
