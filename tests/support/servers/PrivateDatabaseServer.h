#pragma once

#include "boardfeed/sampledata/ActivityTableWriter.h"

#include <sys/types.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

enum class ServerKind { PostgreSql, MariaDb };

std::string kindName(ServerKind kind);
inline void PrintTo(ServerKind kind, std::ostream* out) { *out << kindName(kind); }

class ServerFlavour;

// A database server of the test program's own: its data in the test folder, listening on
// 127.0.0.1 (a free port) and on a socket in that folder, run as an unprivileged user when the
// tests run as root. Its ODBC driver and a data source for it are registered in ODBC files of the
// test folder (ODBCSYSINI, ODBCINI), beside the SQLite ODBC driver. The server holds the database
// "activity" and a login with a password that may read it. It is started at its first use,
// kept for the whole test program and stopped and removed when the program ends, also when
// a test fails; a crashed test program takes its servers with it.
class PrivateDatabaseServer {
public:
    // The server of that kind for this test program, started on the first call. Null when the
    // server or its ODBC driver is not installed; `missing` then says what is missing. Throws
    // std::runtime_error when an installed server does not start.
    static PrivateDatabaseServer* shared(ServerKind kind, std::string& missing);
    // Writes the ODBC files and points the driver manager at them, before any server starts:
    // for a test that uses the SQLite ODBC driver before the servers.
    static void registerOdbcFiles();
    ~PrivateDatabaseServer();
    PrivateDatabaseServer(const PrivateDatabaseServer&) = delete;
    PrivateDatabaseServer& operator=(const PrivateDatabaseServer&) = delete;

    static inline const std::string kUser = "feed";
    static inline const std::string kPassword = "S3cret-pass";

    ServerKind kind() const { return kind_; }
    // The ODBC data source that reaches the server on 127.0.0.1 as kUser, without a password.
    std::string dataSource() const;
    // "ODBC;DATABASE=activity;DSN=" and the data source, as a user would enter it.
    std::string connectString() const;
    int port() const { return port_; }
    pid_t pid() const { return pid_; }

    // The path of the server's own client program.
    std::string clientProgram() const;

    // Runs SQL statements on the activity database as the server's administrator, through the
    // server's own client; returns what it printed (one line per row, fields tab-separated).
    // Throws std::runtime_error with the client's words when a statement fails.
    std::string execute(const std::string& sql);

    // The activity table afresh (the columns of the embedded one, act_dt a timestamp), holding
    // the rows; an earlier table or slow view goes.
    void fillActivity(const std::vector<boardfeed::ActivityRecord>& rows);
    // Makes every statement on activity sleep once for the seconds, however many rows it has:
    // the rows move to a table beside it and activity becomes a view of them that pauses.
    void makeActivitySlow(int seconds);
    // How often the slow view has paused since makeActivitySlow.
    int pausesTaken();

    // A session of the administrator, a client of its own, that locks activity against every
    // reader until unlockActivity; returns once the lock is held.
    void lockActivity();
    void unlockActivity();
    // The ids of the sessions, other than the asking one, whose statement under way holds the
    // text, from the server's own list of running statements.
    std::vector<std::string> sessionsRunning(const std::string& text);

    // SIGSTOP to the server and its processes, returning once they are stopped: connections are
    // taken by the system and never answered. resume() lets them go on.
    void hang();
    void resume();
    // A clean shutdown that keeps the data, and a start again on the same port and data; each
    // returns at once when the server is already so.
    void stop();
    void start();
    bool running() const { return pid_ > 0; }

private:
    PrivateDatabaseServer(ServerKind kind, std::unique_ptr<ServerFlavour> flavour, std::string folder, int port);
    void waitUntilReady();
    std::string executeOn(const std::string& database, const std::string& sql);

    ServerKind kind_;
    std::unique_ptr<ServerFlavour> flavour_;
    std::string folder_;
    int port_;
    pid_t pid_ = 0;
    bool slow_ = false;
    pid_t lockingClient_ = 0;
};

// For a test's SetUp: the shared server, or null with the test skipped (a local run) or failed
// (CI=true) because the server is not installed, saying what is missing.
PrivateDatabaseServer* requireServer(ServerKind kind);

} // namespace testsupport
