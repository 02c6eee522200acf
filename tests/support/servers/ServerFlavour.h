#pragma once

#include "ChildProcess.h"
#include "OdbcDriverPath.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// What differs between the kinds of private server: their programs, their ODBC driver, how they
// are made, started and asked, and their SQL for the test tables. folder is the server's own
// folder (its data, socket and logs); port its TCP port on 127.0.0.1.
class ServerFlavour {
public:
    virtual ~ServerFlavour() = default;

    // What is not installed, with the Debian package that brings it; empty when nothing is missing.
    virtual std::string missing() const = 0;
    // The odbcinst.ini section of the driver, and the odbc.ini section of a data source for the
    // server, reaching the database "activity" as the login.
    virtual std::string driverSection() const = 0;
    virtual std::string dataSourceSection(const std::string& name, int port) const = 0;

    // Makes the server's data in folder, run as user.
    virtual void initialise(const std::string& folder, const ProcessUser& user) const = 0;
    virtual std::vector<std::string> serverCommand(const std::string& folder, int port) const = 0;
    // True once the server takes connections.
    virtual bool ready(const std::string& folder, int port) const = 0;
    // The signal for a clean shutdown that does not wait for the clients.
    virtual int stopSignal() const = 0;
    // The client that runs SQL from stdin on a database as the administrator, over the socket,
    // printing rows as tab-separated lines.
    virtual std::vector<std::string> clientCommand(const std::string& folder, int port,
                                                   const std::string& database) const = 0;
    // The database "activity" and the login that may read it: (database to run on, SQL) in order.
    virtual std::vector<std::pair<std::string, std::string>> setup(const std::string& user,
                                                                   const std::string& password) const = 0;

    virtual std::string activityTable() const = 0;
    virtual std::string quoted(const std::string& text) const = 0;
    // Moves activity to activity_rows and makes activity a view of it that sleeps once per
    // statement, counting its pauses in the sequence activity_pauses.
    virtual std::string slowView(int seconds) const = 0;
    // One line: the pauses the slow view took.
    virtual std::string pausesQuery() const = 0;
    // The statements of a session that locks activity against every reader and holds the lock
    // while its last statement, which holds kLockMark, sleeps.
    virtual std::string lockingSession() const = 0;
    // One line for each session, other than the asking one, whose statement under way holds the
    // text: its id, as the server's own list of running statements gives it.
    virtual std::string sessionsRunning(const std::string& text) const = 0;
    virtual std::string endSession(const std::string& id) const = 0;

    static inline const std::string kLockMark = "holds_activity_lock";
};

std::unique_ptr<ServerFlavour> postgreSqlFlavour();
std::unique_ptr<ServerFlavour> mariaDbFlavour();

// The path of the first of the candidates that is an executable file, or empty.
std::string firstProgram(const std::vector<std::string>& candidates);
// Text in single quotes, a quote doubled.
std::string standardQuoted(const std::string& text);

} // namespace testsupport
