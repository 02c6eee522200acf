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

// How long past a time limit the wait goes on, so that the driver's own words about it come first.
constexpr std::chrono::seconds kLimitGrace{1};
// An answer within this time is taken without a hand-over: a window does not notice the wait,
// and a run goes on as if the database were part of the program.
constexpr std::chrono::milliseconds kQuickAnswer{50};

} // namespace

ActivityQuery::ActivityQuery(const PasswordSource& passwords) : passwords_(passwords) {}

ActivityQuery::~ActivityQuery() = default;

bool ActivityQuery::OpenActivityQuery(const std::string& severityTwoClause, const DatabaseSettings& settings,
                                      const WhileWaiting& whileWaiting)
{
    ActivityRs.reset();
    ActivityRs = Answered(settings, whileWaiting, severityTwoClause);
    return ActivityRs != nullptr;
}

std::optional<platform::PlatformError> ActivityQuery::Requery(const std::string& severityTwoClause,
                                                              const DatabaseSettings& settings,
                                                              const WhileWaiting& whileWaiting)
{
    try {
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
    using Stage = PendingQuery::Stage;
    // A server that hangs would otherwise gather one waiting connection per try.
    if (unfinished_ && unfinished_->stage() != Stage::Done)
        failDatabase("The database has not answered an earlier open yet; no further one is started until it does");
    unfinished_.reset();

    const std::shared_ptr<PendingQuery> pending = PendingQuery::start(
        settings, passwords_.passwordFor(settings),
        [severityTwoClause](const ActivityConnection& connection) {
            return StatementFor(connection, severityTwoClause);
        },
        kReadColumns);
    if (whileWaiting)
        pending->waitUntilDone(kQuickAnswer);
    for (Stage stage = pending->stage(); stage != Stage::Done; stage = pending->stage()) {
        // The driver is given the same limits and answers in its own words first; this is for
        // a driver that does not keep them.
        const bool connecting = stage == Stage::Connecting;
        const auto limit =
            std::chrono::seconds(connecting ? settings.LoginTimeoutSeconds : settings.QueryTimeoutSeconds) +
            kLimitGrace;
        const auto waited = PendingQuery::Clock::now() - pending->stageBegan();
        if (waited >= limit) {
            unfinished_ = pending;
            failDatabase(connecting ? "The database server did not answer the login within " +
                                          std::to_string(settings.LoginTimeoutSeconds) +
                                          " s (LoginTimeoutSeconds in Boardfeed.conf)"
                                    : "The activity query did not finish within " +
                                          std::to_string(settings.QueryTimeoutSeconds) +
                                          " s (QueryTimeoutSeconds in Boardfeed.conf)");
        }
        if (!whileWaiting) {
            pending->waitUntilDone(limit - waited);
        } else if (!whileWaiting()) {
            unfinished_ = pending;
            return nullptr;
        }
    }

    PendingQuery::Answer answer = pending->take();
    ActivitySql = answer.statement;
    ServerName = answer.dbmsName;
    if (answer.failure)
        throw *answer.failure;
    return std::move(answer.rows);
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
