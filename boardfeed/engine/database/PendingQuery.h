#pragma once

#include "platform/core/PlatformError.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace boardfeed {

class ActivityConnection;
class ActivityRows;
class Password;
struct ConnectString;
struct DatabaseSettings;

// One open of the activity query, on a thread that the object owns, so that no window waits on
// the database: the connection is made and connected, the statement for the server it reached
// runs and all its rows are read, and the connection is closed again, all on that thread (a
// connection belongs to the thread that made it). Whoever started it looks between hand-overs
// whether it is done. An open that is given up is cancelled: its driver is asked to end the
// login or the statement under way, and its answer is dropped. The thread is joined when the
// object goes; one whose driver ignores the cancel is handed to QueryThreads to end on its own.
class PendingQuery {
public:
    enum class Stage { Connecting, Querying, Done };
    using Clock = std::chrono::steady_clock;
    // The connection of the settings' engine, not connected yet.
    using Connection = std::function<std::unique_ptr<ActivityConnection>()>;
    // The statement for the server the connection reached.
    using StatementChoice = std::function<std::string(const ActivityConnection&)>;

    struct Answer {
        std::unique_ptr<ActivityRows> rows;
        std::string statement; // as it was sent
        std::string dbmsName;  // the server the connection reached
        std::optional<platform::PlatformError> failure;
        bool cancelled = false; // the open was cancelled; the failure says what the driver said then
    };

    // Hands over to the event loop for a while; false gives the wait up.
    using WhileWaiting = std::function<bool()>;

    // The open of the settings' database, the connect string already taken apart.
    static std::unique_ptr<PendingQuery> start(const DatabaseSettings& settings, const ConnectString& parsed,
                                               const Password& password, StatementChoice statementFor,
                                               std::vector<std::string> columns);
    PendingQuery(Connection connection, StatementChoice statementFor, std::vector<std::string> columns);
    // Cancels the open when it is not done, and joins its thread once it ends, waiting up to
    // kEndAfterCancel for that; a thread still inside its driver then goes to QueryThreads.
    ~PendingQuery();
    PendingQuery(const PendingQuery&) = delete;
    PendingQuery& operator=(const PendingQuery&) = delete;

    static constexpr std::chrono::milliseconds kEndAfterCancel{250};

    // Waits for the answer, the caller's wait running again and again meanwhile (without one,
    // the thread sleeps). An answer within a moment is taken without a hand-over, so that a
    // window does not notice the wait. Nothing when the wait was given up or the open was
    // cancelled; a wait given up cancels the open. Raises the database error when the open takes
    // longer than the login or query time limit of the settings; the open is cancelled first.
    std::optional<Answer> await(const DatabaseSettings& limits, const WhileWaiting& whileWaiting);

    // From any thread: the open ends as soon as its driver lets it, with a cancelled answer.
    void cancel();

    Stage stage() const;
    bool done() const { return stage() == Stage::Done; }
    // When the present stage began.
    Clock::time_point stageBegan() const;
    // Waits for the open to be done, at most for the time given; true when it is.
    bool waitUntilDone(Clock::duration longest) const;
    // The answer, once the open is done; only once.
    Answer take();
    // How the log names the open's thread.
    const std::string& name() const { return name_; }

private:
    class Work;

    std::shared_ptr<Work> work_; // shared with the thread, which outlives the object when it lingers
    std::string name_;
    std::thread thread_;
};

} // namespace boardfeed
