#pragma once

#include "boardfeed/core/query/Password.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"

#include "platform/core/PlatformError.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace boardfeed {

class ActivityConnection;
class ActivityRows;

// One open of the activity query, on a thread of its own so that no window waits on the
// database: the connection is opened, the statement for the server it reached runs and all its
// rows are read, and the connection is closed again, all on that thread (a connection belongs to
// the thread that made it). Whoever started it looks between hand-overs whether it is done; an
// open that is given up ends on its own, and its rows are dropped with it.
class PendingQuery {
public:
    enum class Stage { Connecting, Querying, Done };
    using Clock = std::chrono::steady_clock;
    // The statement for the server the connection reached.
    using StatementChoice = std::function<std::string(const ActivityConnection&)>;

    struct Answer {
        std::unique_ptr<ActivityRows> rows;
        std::string statement; // as it was sent
        std::string dbmsName;  // the server the connection reached
        std::optional<platform::PlatformError> failure;
    };

    // Hands over to the event loop for a while; false gives the wait up.
    using WhileWaiting = std::function<bool()>;

    static std::shared_ptr<PendingQuery> start(DatabaseSettings settings, Password password,
                                               StatementChoice statementFor, std::vector<std::string> columns);

    // Waits for the answer, the caller's wait running again and again meanwhile (without one,
    // the thread sleeps). An answer within a moment is taken without a hand-over, so that a
    // window does not notice the wait. Nothing when the wait was given up. Raises the database
    // error when the open takes longer than the login or query time limit of the settings; the
    // open is then left to end on its own.
    std::optional<Answer> await(const DatabaseSettings& limits, const WhileWaiting& whileWaiting);

    Stage stage() const;
    bool done() const { return stage() == Stage::Done; }
    // When the present stage began.
    Clock::time_point stageBegan() const;
    // Waits for the open to be done, at most for the time given; true when it is.
    bool waitUntilDone(Clock::duration longest) const;
    // The answer, once the open is done; only once.
    Answer take();
    // Waits, at most for the time given, until the open's thread has ended altogether; true when
    // it has. What owns the open waits so before it goes, so that no thread of the program is
    // left inside the database's driver while the program's own objects are taken down.
    bool waitUntilEnded(Clock::duration longest) const;

private:
    PendingQuery() = default;
    void run(const DatabaseSettings& settings, const Password& password, const StatementChoice& statementFor,
             const std::vector<std::string>& columns);
    void enter(Stage stage);
    void end();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Stage stage_ = Stage::Connecting;
    bool ended_ = false;
    Clock::time_point stageBegan_ = Clock::now();
    Answer answer_;
};

} // namespace boardfeed
