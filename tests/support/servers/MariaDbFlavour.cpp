// MariaDB from its own programs, reached through the MariaDB ODBC driver. Its tables compare
// texts without letter case and accents (utf8mb4_general_ci), so only a statement that compares
// bytes gives the rows of the embedded database.
#include "ServerFlavour.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {

namespace {

// The program paths are looked up once, on construction; after that the methods only build texts
// and commands, except initialise, which fills the data folder that serverCommand runs on, and
// ready, which probes the socket. The database name "activity" and the folder's socket path tie
// the methods together and must agree.
class MariaDbFlavour : public ServerFlavour {
public:
    MariaDbFlavour()
        : installDb_(firstProgram({"/usr/bin/mariadb-install-db", "/usr/local/bin/mariadb-install-db"})),
          server_(firstProgram({"/usr/sbin/mariadbd", "/usr/local/sbin/mariadbd", "/usr/bin/mariadbd"})),
          client_(firstProgram({"/usr/bin/mariadb", "/usr/local/bin/mariadb"})), driver_(odbcDriverPath("libmaodbc.so"))
    {
    }

    std::string missing() const override
    {
        // An empty path stands for a program that was not found.
        if (installDb_.empty() || server_.empty() || client_.empty())
            return "the MariaDB server is not installed (packages mariadb-server, mariadb-client)";
        if (driver_.empty())
            return "the MariaDB ODBC driver is not installed (package odbc-mariadb)";
        return {};
    }

    // The section name must match the Driver entry of dataSourceSection.
    std::string driverSection() const override { return "[MariaDB Unicode]\nDriver=" + driver_ + "\n"; }

    std::string dataSourceSection(const std::string& name, int port) const override
    {
        // The numeric address keeps the driver on TCP, where "localhost" would mean the Unix
        // socket. No password is written here, so whoever connects has to supply it.
        return "[" + name + "]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=" + std::to_string(port) +
               "\nDatabase=activity\nUser=feed\nCHARSET=utf8mb4\n";
    }

    void initialise(const std::string& folder, const ProcessUser& user) const override
    {
        // A folder of its own for temporary tables: two installs at once would share /tmp's names.
        runProcess({installDb_, "--no-defaults", "--datadir=" + folder + "/data", "--tmpdir=" + folder,
                    "--auth-root-authentication-method=normal", "--skip-test-db", "--skip-name-resolve"},
                   user, "", folder + "/install.log");
    }

    std::vector<std::string> serverCommand(const std::string& folder, int port) const override
    {
        // --no-defaults has to be the first option; it keeps the machine's own configuration files
        // out. With the log flush at 0 a commit does not wait for the disk, so the last
        // transactions may be lost in a crash.
        return {server_,
                "--no-defaults",
                "--datadir=" + folder + "/data",
                "--socket=" + socket(folder),
                "--port=" + std::to_string(port),
                "--bind-address=127.0.0.1",
                "--skip-name-resolve",
                "--pid-file=" + folder + "/mariadbd.pid",
                "--tmpdir=" + folder,
                "--skip-log-bin",
                "--character-set-server=utf8mb4",
                "--collation-server=utf8mb4_general_ci",
                "--innodb-buffer-pool-size=16M",
                "--innodb-flush-log-at-trx-commit=0"};
    }

    bool ready(const std::string& folder, int) const override
    {
        // The leading :: is needed because the member socket(folder) hides the system call.
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socket(folder);
        // The address starts zeroed and one byte is held back, so the path is always terminated. A
        // path too long for sun_path is cut.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // Succeeds only once a server listens; before that the socket file is absent or refuses.
        const bool accepted = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        return accepted;
    }

    int stopSignal() const override { return SIGTERM; }

    std::vector<std::string> clientCommand(const std::string& folder, int, const std::string& database) const override
    {
        // Root logs in without a password, which the "normal" authentication method chosen in
        // initialise allows. Rows come back as bare tab-separated values without a heading.
        std::vector<std::string> command{
            client_,   "--no-defaults",       "--socket=" + socket(folder),     "--user=root",
            "--batch", "--skip-column-names", "--default-character-set=utf8mb4"};
        // The first setup statement runs with no database, as "activity" does not exist yet.
        if (!database.empty())
            command.push_back(database);
        return command;
    }

    std::vector<std::pair<std::string, std::string>> setup(const std::string& user,
                                                           const std::string& password) const override
    {
        // The grant covers the whole database, so tables and views created later are readable
        // without another grant. The user name goes in as it is and must hold no quote.
        return {{"", "CREATE DATABASE activity; CREATE USER '" + user + "'@'%' IDENTIFIED BY " + quoted(password) +
                         "; GRANT SELECT ON activity.* TO '" + user + "'@'%';"}};
    }

    std::string activityTable() const override
    {
        return "CREATE TABLE activity (activity_num BIGINT, severity_id INT, client_id VARCHAR(64), act_dt DATETIME, "
               "refer_to VARCHAR(64), work_group_id VARCHAR(64), activity_type_id VARCHAR(32), status_id "
               "VARCHAR(32)) DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;";
    }

    std::string quoted(const std::string& text) const override
    {
        std::string escaped;
        // MariaDB reads a backslash in a text as an escape, so each is doubled before the quoting:
        // a\b becomes a\\b.
        for (const char c : text)
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return standardQuoted(escaped);
    }

    std::string slowView(int seconds) const override
    {
        // A derived table of one row is read once, before the rows are joined to it.
        return "RENAME TABLE activity TO activity_rows; CREATE SEQUENCE activity_pauses NOCACHE; "
               "CREATE VIEW activity AS SELECT activity_rows.* FROM (SELECT SLEEP(" +
               std::to_string(seconds) + ") AS slept, NEXTVAL(activity_pauses) AS pause) AS pause JOIN activity_rows;";
    }

    // NOCACHE makes this column move with each step: it starts at 1, and after three reads it is
    // 4, giving 3.
    std::string pausesQuery() const override { return "SELECT next_not_cached_value - 1 FROM activity_pauses;"; }

    std::string lockingSession() const override
    {
        // The write lock blocks other sessions' reads for as long as this session lives, and the
        // sleep keeps it alive for ten minutes. The mark in the statement is a text that
        // sessionsRunning can look for.
        return "LOCK TABLES activity WRITE; SELECT SLEEP(600) AS " + kLockMark + ";";
    }

    std::string sessionsRunning(const std::string& text) const override
    {
        // This query contains the text itself, so its own connection is left out. An idle session
        // has a null info and does not match.
        return "SELECT id FROM information_schema.processlist WHERE id <> CONNECTION_ID() AND "
               "INSTR(info, " +
               quoted(text) + ") > 0;";
    }

    // Ending the connection also releases its table locks.
    std::string endSession(const std::string& id) const override { return "KILL " + id + ";"; }

private:
    // Server, client and ready all take the path from here, so they meet at the same socket.
    static std::string socket(const std::string& folder) { return folder + "/mariadb.sock"; }

    std::string installDb_, server_, client_, driver_;
};

} // namespace

std::unique_ptr<ServerFlavour> mariaDbFlavour() { return std::make_unique<MariaDbFlavour>(); }

} // namespace testsupport
