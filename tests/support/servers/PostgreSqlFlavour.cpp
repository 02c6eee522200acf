// PostgreSQL from its own programs in /usr/lib/postgresql/<version>/bin, reached through the
// PostgreSQL ODBC driver. The database's collation sorts letter case and accents as a language
// does, so only a statement that names its byte order gives the rows of the embedded database.
#include "ServerFlavour.h"

#include <signal.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// The superuser that initdb creates and clientCommand logs in as.
const std::string kAdministrator = "admin";

// The constructor settles on one installed version, and its bin_ and version_ steer the later
// commands. initialise creates the cluster in the folder's data directory, serverCommand runs on
// it, and ready reads the state file the server keeps there. Administration goes through the Unix
// socket in the folder, while the ODBC data source uses TCP.
class PostgreSqlFlavour : public ServerFlavour {
public:
    PostgreSqlFlavour()
    {
        // The newest version installed.
        std::error_code none;
        // Without this directory the loop does not run, bin_ stays empty and missing() reports it.
        for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", none)) {
            const std::string name = entry.path().filename().string();
            // Compared as numbers, since as text "9" would beat "16". A name that is not all
            // digits counts as 0 and is never chosen.
            const int version = name.find_first_not_of("0123456789") == std::string::npos ? std::stoi(name) : 0;
            // A version counts only with all three programs, so a newer one with just the client
            // does not displace a complete older one.
            if (version > version_ && fs::exists(entry.path() / "bin" / "postgres", none) &&
                fs::exists(entry.path() / "bin" / "initdb", none) && fs::exists(entry.path() / "bin" / "psql", none)) {
                version_ = version;
                bin_ = (entry.path() / "bin").string() + "/";
            }
        }
        driver_ = odbcDriverPath("psqlodbcw.so");
    }

    std::string missing() const override
    {
        if (bin_.empty())
            return "the PostgreSQL server is not installed (package postgresql)";
        if (driver_.empty())
            return "the PostgreSQL ODBC driver is not installed (package odbc-postgresql)";
        return {};
    }

    std::string driverSection() const override { return "[PostgreSQL Unicode]\nDriver=" + driver_ + "\n"; }

    std::string dataSourceSection(const std::string& name, int port) const override
    {
        // The driver name must match the section of driverSection. TCP connections need a password
        // under the host rule set in initialise, and none is written here.
        return "[" + name + "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" + std::to_string(port) +
               "\nDatabase=activity\nUsername=feed\nSSLmode=disable\n";
    }

    void initialise(const std::string& folder, const ProcessUser& user) const override
    {
        // Socket connections are trusted, which lets clientCommand work without a password; TCP
        // connections must prove one by SCRAM.
        std::vector<std::string> command{bin_ + "initdb",
                                         "-D",
                                         folder + "/data",
                                         "-U",
                                         kAdministrator,
                                         "--auth-local=trust",
                                         "--auth-host=scram-sha-256",
                                         "-E",
                                         "UTF8",
                                         "--locale=C.UTF-8",
                                         "--no-sync"};
        // initdb knows --locale-provider from version 15 on; older versions sort by the C.UTF-8
        // locale. The activity database takes its collation over from the template made here.
        if (version_ >= 15) {
            command.push_back("--locale-provider=icu");
            command.push_back("--icu-locale=en");
        }
        runProcess(command, user, "", folder + "/initdb.log");
    }

    std::vector<std::string> serverCommand(const std::string& folder, int port) const override
    {
        // -k puts the socket into the folder, where clientCommand looks for it. The port is part
        // of the socket's file name, so both commands need the same one. The settings that are off
        // trade durability in a crash for speed.
        return {bin_ + "postgres",
                "-D",
                folder + "/data",
                "-k",
                folder,
                "-h",
                "127.0.0.1",
                "-p",
                std::to_string(port),
                "-c",
                "fsync=off",
                "-c",
                "full_page_writes=off",
                "-c",
                "synchronous_commit=off",
                "-c",
                "max_connections=20"};
    }

    bool ready(const std::string& folder, int) const override
    {
        // The eighth line of postmaster.pid is the postmaster's state.
        std::ifstream pidFile(folder + "/data/postmaster.pid");
        std::string line;
        // Only the start is compared, because the state may be padded with blanks. A missing file,
        // or one with fewer than eight lines, means not ready yet.
        for (int number = 1; std::getline(pidFile, line); ++number)
            if (number == 8)
                return line.rfind("ready", 0) == 0;
        return false;
    }

    // SIGINT is PostgreSQL's fast shutdown, which ends open sessions; SIGTERM would wait for the
    // clients to leave.
    int stopSignal() const override { return SIGINT; }

    std::vector<std::string> clientCommand(const std::string& folder, int port,
                                           const std::string& database) const override
    {
        // -X ignores the user's psqlrc, and -A, -t and the tab give bare rows like those of the
        // MariaDB client. Without ON_ERROR_STOP psql would carry on after a failed statement in a
        // script and still exit with 0. A -h value that begins with a slash names a socket
        // directory.
        return {bin_ + "psql",
                "-X",
                "-q",
                "-A",
                "-t",
                "-F",
                "\t",
                "-v",
                "ON_ERROR_STOP=1",
                "-h",
                folder,
                "-p",
                std::to_string(port),
                "-U",
                kAdministrator,
                "-d",
                database};
    }

    std::vector<std::pair<std::string, std::string>> setup(const std::string& user,
                                                           const std::string& password) const override
    {
        // Default privileges belong to one database and reach only objects created afterwards by
        // the same role, so the second step runs inside "activity" and has to come before the
        // table is made. CREATE DATABASE cannot run in a transaction block, so the first text must
        // not be wrapped in one.
        return {{"postgres",
                 "CREATE ROLE " + user + " LOGIN PASSWORD " + standardQuoted(password) + "; CREATE DATABASE activity;"},
                {"activity", "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT ON TABLES TO " + user +
                                 "; ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, UPDATE ON SEQUENCES TO " +
                                 user + ";"}};
    }

    std::string activityTable() const override
    {
        // The encoding holds for this session only; it makes the text that follows it be read as
        // UTF-8 whatever the locale of the environment.
        return "SET client_encoding TO 'UTF8'; CREATE TABLE activity (activity_num bigint, severity_id integer, "
               "client_id varchar(64), act_dt timestamp, refer_to varchar(64), work_group_id varchar(64), "
               "activity_type_id varchar(32), status_id varchar(32));";
    }

    // A backslash is an ordinary character in a standard PostgreSQL text, so nothing is doubled
    // here as it is for MariaDB.
    std::string quoted(const std::string& text) const override { return standardQuoted(text); }

    std::string slowView(int seconds) const override
    {
        // The uncorrelated subquery runs once, before the first row.
        return "ALTER TABLE activity RENAME TO activity_rows; CREATE SEQUENCE activity_pauses; "
               "CREATE VIEW activity AS SELECT * FROM activity_rows WHERE (SELECT count(*) FROM (SELECT pg_sleep(" +
               std::to_string(seconds) + "), nextval('activity_pauses')) AS pause) = 1;";
    }

    std::string pausesQuery() const override
    {
        // A new sequence already shows last_value 1, the same as after its first step; is_called
        // tells 0 reads from 1.
        return "SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM activity_pauses;";
    }

    std::string lockingSession() const override
    {
        // This is the one lock mode that blocks a plain SELECT. It lasts until the transaction
        // ends, and the sleep holds that open.
        return "BEGIN; LOCK TABLE activity IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(600) AS " + kLockMark + ";";
    }

    std::string sessionsRunning(const std::string& text) const override
    {
        // An idle session still shows its last query, so only active ones count. The querying
        // session is left out because its own text would match.
        return "SELECT pid FROM pg_stat_activity WHERE state = 'active' AND pid <> pg_backend_pid() AND position(" +
               quoted(text) + " IN query) > 0;";
    }

    // Ending the session rolls its transaction back and so frees the lock of lockingSession.
    std::string endSession(const std::string& id) const override { return "SELECT pg_terminate_backend(" + id + ");"; }

private:
    // 0 while no usable version is found, so the first complete one is taken.
    int version_ = 0;
    std::string bin_;
    std::string driver_;
};

} // namespace

std::unique_ptr<ServerFlavour> postgreSqlFlavour() { return std::make_unique<PostgreSqlFlavour>(); }

} // namespace testsupport
