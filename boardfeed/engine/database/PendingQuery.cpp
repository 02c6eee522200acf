#include "boardfeed/engine/database/PendingQuery.h"

#include "boardfeed/core/query/ConnectString.h"
#include "boardfeed/core/query/Password.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityEngines.h"
#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/DatabaseFailure.h"
#include "boardfeed/engine/database/QueryThreads.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace boardfeed {

namespace {

// How long past a time limit the wait goes on, so that the driver's own words about it come first.
constexpr std::chrono::seconds kLimitGrace{1};
// An answer within this time is taken without a hand-over.
constexpr std::chrono::milliseconds kQuickAnswer{50};

std::string newThreadName()
{
    static std::atomic<unsigned> counter{0};
    return "database open " + std::to_string(++counter);
}

} // namespace

// What the owner and the thread share: the stage, the answer, and the connection while the
// thread has one, for a cancel from the owner's side. The driver's cancel runs on a thread of
// its own: a driver may wait for the server to take the cancel, and a frozen server never
// does, while the owner (a window) must not wait at all.
class PendingQuery::Work : public QueryWork {
public:
    ~Work() override
    {
        if (canceller_.joinable())
            canceller_.join();
    }

    void cancel() override
    {
        const std::lock_guard<std::mutex> lock(connectionMutex_);
        if (cancelled_.exchange(true) || !connection_)
            return; // a connection published later is cancelled as it is published
        canceller_ = std::thread([this] {
            const std::lock_guard<std::mutex> held(connectionMutex_);
            if (connection_)
                connection_->cancel();
        });
    }
    bool waitUntilEnded(Clock::duration longest) override { return waitUntilDone(longest); }

    bool waitUntilDone(Clock::duration longest) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, longest, [this] { return stage_ == Stage::Done; });
    }
    Stage stage() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return stage_;
    }
    Clock::time_point stageBegan() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return stageBegan_;
    }
    Answer take()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return std::move(answer_);
    }
    // While the owner waits in the event loop, the answer wakes it at once, not at its next
    // wake-up; nobody else is woken, and no answer reaches a loop that is gone.
    void setAwaited(bool awaited)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        awaited_ = awaited;
    }

    void run(const Connection& makeConnection, const StatementChoice& statementFor,
             const std::vector<std::string>& columns)
    {
        Answer answer;
        try {
            const std::unique_ptr<ActivityConnection> connection = makeConnection();
            const Published published(*this, *connection);
            connection->connect();
            answer.dbmsName = connection->dbmsName();
            answer.statement = statementFor(*connection);
            enter(Stage::Querying);
            answer.rows = connection->openRows(answer.statement, columns);
        } catch (const platform::PlatformError& failure) {
            answer.failure = failure;
        }
        // The connection is closed by now.
        const std::lock_guard<std::mutex> lock(mutex_);
        answer.cancelled = cancelled_.load();
        answer_ = std::move(answer);
        stage_ = Stage::Done;
        stageBegan_ = Clock::now();
        changed_.notify_all();
        if (awaited_)
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    application, [] {}, Qt::QueuedConnection);
    }

private:
    // The connection within reach of a cancel for as long as it lives.
    class Published {
    public:
        Published(Work& work, ActivityConnection& connection) : work_(work)
        {
            const std::lock_guard<std::mutex> lock(work_.connectionMutex_);
            work_.connection_ = &connection;
            if (work_.cancelled_)
                connection.cancel();
        }
        // Waits for a driver's cancel under way: the connection goes after it.
        ~Published()
        {
            const std::lock_guard<std::mutex> lock(work_.connectionMutex_);
            work_.connection_ = nullptr;
        }
        Published(const Published&) = delete;
        Published& operator=(const Published&) = delete;

    private:
        Work& work_;
    };

    void enter(Stage stage)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stage_ = stage;
        stageBegan_ = Clock::now();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Stage stage_ = Stage::Connecting;
    Clock::time_point stageBegan_ = Clock::now();
    bool awaited_ = false;
    Answer answer_;

    std::mutex connectionMutex_; // the connection's life against a cancel
    ActivityConnection* connection_ = nullptr;
    std::atomic<bool> cancelled_{false};
    std::thread canceller_;
};

std::unique_ptr<PendingQuery> PendingQuery::start(const DatabaseSettings& settings, const ConnectString& parsed,
                                                  const Password& password, StatementChoice statementFor,
                                                  std::vector<std::string> columns)
{
    return std::make_unique<PendingQuery>(
        [settings, parsed, password] { return connectionFor(settings, parsed, password); }, std::move(statementFor),
        std::move(columns));
}

PendingQuery::PendingQuery(Connection connection, StatementChoice statementFor, std::vector<std::string> columns)
    : work_(std::make_shared<Work>()), name_(newThreadName())
{
    QueryThreads::instance().track(work_);
    // The thread holds the work, not this object: it may outlive it.
    thread_ = std::thread([work = work_, connection = std::move(connection), statementFor = std::move(statementFor),
                           columns = std::move(columns)] { work->run(connection, statementFor, columns); });
}

PendingQuery::~PendingQuery()
{
    if (!work_->waitUntilDone(Clock::duration::zero()))
        work_->cancel();
    if (work_->waitUntilDone(kEndAfterCancel))
        thread_.join();
    else
        QueryThreads::instance().linger(std::move(thread_), work_, name_);
}

void PendingQuery::cancel() { work_->cancel(); }

std::optional<PendingQuery::Answer> PendingQuery::await(const DatabaseSettings& limits,
                                                        const WhileWaiting& whileWaiting)
{
    struct Awaited {
        Work& work;
        explicit Awaited(Work& w) : work(w) { work.setAwaited(true); }
        ~Awaited() { work.setAwaited(false); }
    } awaited(*work_);
    if (whileWaiting)
        waitUntilDone(kQuickAnswer);
    for (Stage now = stage(); now != Stage::Done; now = stage()) {
        // The driver is given the same limits; this is for a driver that does not keep them.
        const bool connecting = now == Stage::Connecting;
        const int limitSeconds = connecting ? limits.LoginTimeoutSeconds : limits.QueryTimeoutSeconds;
        const auto limit = std::chrono::seconds(limitSeconds) + kLimitGrace;
        const auto waited = Clock::now() - stageBegan();
        if (waited >= limit) {
            cancel();
            failDatabase(connecting ? "The database server did not answer the login within " +
                                          std::to_string(limitSeconds) + " s (LoginTimeoutSeconds in Boardfeed.conf)"
                                    : "The activity query did not finish within " + std::to_string(limitSeconds) +
                                          " s (QueryTimeoutSeconds in Boardfeed.conf)");
        }
        if (!whileWaiting)
            waitUntilDone(limit - waited);
        else if (!whileWaiting()) {
            cancel();
            return std::nullopt;
        }
    }
    Answer answer = take();
    if (answer.cancelled)
        return std::nullopt;
    return answer;
}

PendingQuery::Stage PendingQuery::stage() const { return work_->stage(); }

PendingQuery::Clock::time_point PendingQuery::stageBegan() const { return work_->stageBegan(); }

bool PendingQuery::waitUntilDone(Clock::duration longest) const { return work_->waitUntilDone(longest); }

PendingQuery::Answer PendingQuery::take() { return work_->take(); }

} // namespace boardfeed
