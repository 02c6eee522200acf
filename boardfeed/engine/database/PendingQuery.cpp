#include "boardfeed/engine/database/PendingQuery.h"

#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/DatabaseFailure.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>
#include <utility>

namespace boardfeed {

namespace {

// How long past a time limit the wait goes on, so that the driver's own words about it come first.
constexpr std::chrono::seconds kLimitGrace{1};
// An answer within this time is taken without a hand-over.
constexpr std::chrono::milliseconds kQuickAnswer{50};

// A window waiting in its event loop hears of the answer at once, not at its next wake-up.
void wakeTheProgramsEventLoop()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] {}, Qt::QueuedConnection);
}

} // namespace

std::shared_ptr<PendingQuery> PendingQuery::start(DatabaseSettings settings, Password password,
                                                  StatementChoice statementFor, std::vector<std::string> columns)
{
    std::shared_ptr<PendingQuery> pending(new PendingQuery);
    // The thread holds the open until it ends, whether or not anyone still waits for it.
    std::thread([pending, settings = std::move(settings), password = std::move(password),
                 statementFor = std::move(statementFor), columns = std::move(columns)] {
        pending->run(settings, password, statementFor, columns);
        wakeTheProgramsEventLoop();
        pending->end();
    }).detach();
    return pending;
}

void PendingQuery::run(const DatabaseSettings& settings, const Password& password, const StatementChoice& statementFor,
                       const std::vector<std::string>& columns)
{
    Answer answer;
    try {
        const std::unique_ptr<ActivityConnection> connection = ActivityConnection::open(settings, password);
        answer.dbmsName = connection->dbmsName();
        answer.statement = statementFor(*connection);
        enter(Stage::Querying);
        answer.rows = connection->openRows(answer.statement, columns);
    } catch (const platform::PlatformError& failure) {
        answer.failure = failure;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
    stage_ = Stage::Done;
    stageBegan_ = Clock::now();
    changed_.notify_all();
}

void PendingQuery::enter(Stage stage)
{
    std::lock_guard<std::mutex> lock(mutex_);
    stage_ = stage;
    stageBegan_ = Clock::now();
}

std::optional<PendingQuery::Answer> PendingQuery::await(const DatabaseSettings& limits,
                                                        const WhileWaiting& whileWaiting)
{
    if (whileWaiting)
        waitUntilDone(kQuickAnswer);
    for (Stage now = stage(); now != Stage::Done; now = stage()) {
        // The driver is given the same limits; this is for a driver that does not keep them.
        const bool connecting = now == Stage::Connecting;
        const int limitSeconds = connecting ? limits.LoginTimeoutSeconds : limits.QueryTimeoutSeconds;
        const auto limit = std::chrono::seconds(limitSeconds) + kLimitGrace;
        const auto waited = Clock::now() - stageBegan();
        if (waited >= limit)
            failDatabase(connecting ? "The database server did not answer the login within " +
                                          std::to_string(limitSeconds) + " s (LoginTimeoutSeconds in Boardfeed.conf)"
                                    : "The activity query did not finish within " + std::to_string(limitSeconds) +
                                          " s (QueryTimeoutSeconds in Boardfeed.conf)");
        if (!whileWaiting)
            waitUntilDone(limit - waited);
        else if (!whileWaiting())
            return std::nullopt;
    }
    return take();
}

void PendingQuery::end()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

bool PendingQuery::waitUntilEnded(Clock::duration longest) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, longest, [this] { return ended_; });
}

PendingQuery::Stage PendingQuery::stage() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stage_;
}

PendingQuery::Clock::time_point PendingQuery::stageBegan() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return stageBegan_;
}

bool PendingQuery::waitUntilDone(Clock::duration longest) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, longest, [this] { return stage_ == Stage::Done; });
}

PendingQuery::Answer PendingQuery::take()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(answer_);
}

} // namespace boardfeed
