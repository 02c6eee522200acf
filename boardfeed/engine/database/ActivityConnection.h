#pragma once

#include "boardfeed/core/query/Password.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace boardfeed {

class ActivityRows;

// A connection to the activity database, one class per engine (ActivityEngines chooses it). It
// is made without reaching the database; connect() logs in. Every failure raises the database
// error with the engine's own message, and no message holds the connect string or the password.
class ActivityConnection {
public:
    virtual ~ActivityConnection() = default;
    ActivityConnection(const ActivityConnection&) = delete;
    ActivityConnection& operator=(const ActivityConnection&) = delete;

    // Reaches the database.
    void connect();

    // The server the connection reached, as its driver names it ("PostgreSQL", "SQLite", ...).
    virtual std::string dbmsName() const = 0;

    // Runs the statement as it stands, in the engine's own dialect, and reads all its rows, of
    // each only the columns named (letter case aside), found once for the whole result. A
    // column that the statement does not give raises the database error.
    std::unique_ptr<ActivityRows> openRows(const std::string& sql, const std::vector<std::string>& columns);

    // From any thread, while the object lives: the login or the statement under way ends as soon
    // as the engine lets it, and every later connect or openRows fails at once.
    void cancel();
    bool cancelled() const { return cancelled_; }

protected:
    explicit ActivityConnection(Password password) : password_(std::move(password)) {}
    const Password& password() const { return password_; }

    virtual void login() = 0;
    virtual std::unique_ptr<ActivityRows> readRows(const std::string& sql, const std::vector<std::string>& columns) = 0;
    // Asks the engine to end its work under way; called from another thread than the work's.
    virtual void interrupt() = 0;

private:
    Password password_; // for the engine's login, and to take it out of any message
    std::atomic<bool> cancelled_{false};
};

} // namespace boardfeed
