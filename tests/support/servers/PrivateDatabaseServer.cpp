/*
 * Gives tests real database servers, each started at the first request for its kind and then
 * shared. The first use of the registry picks ports, writes the ODBC files and sets the
 * environment, so connections find these files only after shared() or registerOdbcFiles() has run.
 * shared() then makes a folder, starts the process, waits until it answers and runs the setup SQL;
 * a failure is remembered and thrown again on later calls. SQL travels through a file into the
 * server's own client program, whose output is the result. pid_ above zero means running, and
 * start, stop, hang and resume all rely on it.
 */
#include "PrivateDatabaseServer.h"

#include "ServerFlavour.h"

#include "TestEnvironment.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// A port of 127.0.0.1 that nothing listens on now.
int freePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The braces leave sin_port zero, which asks the system to pick an unused port at bind;
    // getsockname then reads back which one it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(probe);
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    close(probe);
    return ntohs(address.sin_port);
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The flush brings buffered text to the file here, so a full disk is noticed as well as a file
    // that could not be opened.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

// Counts bytes, not lines: a log of 5000 bytes gives its last 2000, perhaps starting in the middle
// of a line. A log that cannot be opened gives an empty text, so an error message can still be
// built.
std::string lastLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

std::unique_ptr<ServerFlavour> flavourOf(ServerKind kind)
{
    return kind == ServerKind::PostgreSql ? postgreSqlFlavour() : mariaDbFlavour();
}

// The servers of this test program, and the ODBC files that name them. Made at the first use;
// the servers stop when it goes at the program's end.
struct Registry {
    Registry();

    std::string folder;
    std::map<ServerKind, std::unique_ptr<ServerFlavour>> waiting; // installed, not started yet
    // What is absent, by kind. A kind found here has no entry in waiting or ports.
    std::map<ServerKind, std::string> missing;
    // Fixed once chosen, because odbc.ini names the port and a restarted server must come back on
    // it.
    std::map<ServerKind, int> ports;
    // The message of a failed start, by kind, kept so that later tests fail at once with the same
    // words.
    std::map<ServerKind, std::string> failures;
    std::map<ServerKind, std::unique_ptr<PrivateDatabaseServer>> servers;
};

Registry::Registry() : folder(TestEnvironment::instance().root() + "/servers")
{
    fs::create_directories(folder);
    // The servers' unprivileged user must reach its folders inside the test folder.
    if (geteuid() == 0)
        for (const std::string& reached : {TestEnvironment::instance().root(), folder})
            fs::permissions(reached, fs::perms::others_exec, fs::perm_options::add);

    std::string drivers;
    const std::string sqlite = odbcDriverPath("libsqlite3odbc.so");
    if (!sqlite.empty())
        drivers += "[SQLite3]\nDriver=" + sqlite + "\n";
    std::string dataSources;
    for (const ServerKind kind : {ServerKind::PostgreSql, ServerKind::MariaDb}) {
        auto flavour = flavourOf(kind);
        const std::string absent = flavour->missing();
        if (!absent.empty()) {
            missing[kind] = absent;
            continue;
        }
        // Chosen before any ODBC connection reads the files, which the driver manager may cache.
        ports[kind] = freePort();
        drivers += flavour->driverSection();
        // The name must stay the one dataSource() builds, such as ActivityMariaDB, or connections
        // will not find their section.
        dataSources += flavour->dataSourceSection("Activity" + kindName(kind), ports[kind]);
        waiting[kind] = std::move(flavour);
    }
    writeFile(folder + "/odbcinst.ini", drivers);
    writeFile(folder + "/odbc.ini", dataSources);
    // ODBCSYSINI takes the folder that holds odbcinst.ini, while ODBCINI takes the path of the
    // file itself.
    setEnvironment("ODBCSYSINI", folder);
    setEnvironment("ODBCINI", folder + "/odbc.ini");
}

Registry& registry()
{
    static Registry servers;
    return servers;
}

} // namespace

std::string kindName(ServerKind kind) { return kind == ServerKind::PostgreSql ? "PostgreSQL" : "MariaDB"; }

void PrivateDatabaseServer::registerOdbcFiles() { registry(); }

PrivateDatabaseServer* PrivateDatabaseServer::shared(ServerKind kind, std::string& missing)
{
    Registry& servers = registry();
    if (servers.missing.count(kind)) {
        missing = servers.missing[kind];
        return nullptr;
    }
    // A failed start is not tried again: its flavour has already been moved out of waiting.
    if (servers.failures.count(kind))
        throw std::runtime_error(servers.failures[kind]);
    if (servers.servers.count(kind))
        return servers.servers[kind].get();

    const std::string folder = servers.folder + "/" + kindName(kind);
    try {
        fs::create_directories(folder);
        const ProcessUser user = serverUser();
        // The folder changes hands before initialise, which makes the data in it as that user.
        if (chown(folder.c_str(), user.uid, user.gid) != 0)
            throw std::runtime_error("cannot hand " + folder + " to the servers' user");
        // From here on an exception destroys the server before the handler below runs, which stops
        // the process and removes the folder. The log's last part must therefore already be in the
        // exception's message.
        std::unique_ptr<PrivateDatabaseServer> server(
            new PrivateDatabaseServer(kind, std::move(servers.waiting[kind]), folder, servers.ports[kind]));
        server->flavour_->initialise(folder, user);
        server->start();
        // Goes through executeOn, with the database named by each step, because "activity" does
        // not exist until these steps have made it.
        for (const auto& [database, sql] : server->flavour_->setup(kUser, kPassword))
            server->executeOn(database, sql);
        // Entered in the registry only after the setup has succeeded, so a half-made server is not
        // handed to a later test.
        return (servers.servers[kind] = std::move(server)).get();
    } catch (const std::exception& failure) {
        servers.failures[kind] = "the private " + kindName(kind) + " server did not start: " + failure.what();
        throw std::runtime_error(servers.failures[kind]);
    }
}

PrivateDatabaseServer::PrivateDatabaseServer(ServerKind kind, std::unique_ptr<ServerFlavour> flavour,
                                             std::string folder, int port)
    : kind_(kind), flavour_(std::move(flavour)), folder_(std::move(folder)), port_(port)
{
}

PrivateDatabaseServer::~PrivateDatabaseServer()
{
    // The process must end before its folder goes, or it could still be writing there. The error
    // code keeps a failed removal from throwing out of the destructor.
    stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string PrivateDatabaseServer::dataSource() const { return "Activity" + kindName(kind_); }

std::string PrivateDatabaseServer::connectString() const { return "ODBC;DATABASE=activity;DSN=" + dataSource(); }

std::string PrivateDatabaseServer::clientProgram() const
{
    // The first element of the command is the program; the database name only fills the later
    // arguments.
    return flavour_->clientCommand(folder_, port_, "activity").front();
}

std::string PrivateDatabaseServer::execute(const std::string& sql) { return executeOn("activity", sql); }

std::string PrivateDatabaseServer::executeOn(const std::string& database, const std::string& sql)
{
    // Not kept: the statements that make the login hold its password, which no file may hold.
    const std::string statements = folder_ + "/statements.sql";
    writeFile(statements, sql);
    // Removes the file when the function is left, also by an exception from runProcess. It holds a
    // reference, so it must be declared after statements.
    struct Removed {
        const std::string& file;
        ~Removed() { fs::remove(file); }
    } removed{statements};
    return runProcess(flavour_->clientCommand(folder_, port_, database), ownUser(), statements,
                      folder_ + "/client.log");
}

void PrivateDatabaseServer::fillActivity(const std::vector<boardfeed::ActivityRecord>& rows)
{
    const auto number = [](const std::optional<long long>& value) {
        return value ? std::to_string(*value) : std::string("NULL");
    };
    // An empty optional becomes the bare word NULL, while a value that reads NULL is quoted and
    // stays text.
    const auto text = [this](const std::optional<std::string>& value) {
        return value ? flavour_->quoted(*value) : std::string("NULL");
    };
    // After makeActivitySlow the name activity belongs to a view, which DROP TABLE would not
    // remove. The view goes before the table it reads.
    std::string sql = slow_ ? "DROP VIEW activity; DROP TABLE activity_rows; DROP SEQUENCE activity_pauses; "
                            : "DROP TABLE IF EXISTS activity; ";
    sql += flavour_->activityTable();
    // The values must follow the column order of activityTable(), as the INSERT names no columns.
    // Without rows the table is left empty.
    for (const boardfeed::ActivityRecord& row : rows)
        sql += "\nINSERT INTO activity VALUES (" + number(row.activityNum) + ", " + number(row.severityId) + ", " +
               text(row.clientId) + ", " + text(row.actDt) + ", " + text(row.referTo) + ", " + text(row.workGroupId) +
               ", " + text(row.activityTypeId) + ", " + text(row.statusId) + ");";
    execute(sql);
    // Cleared only after the SQL has run, so that after a failure the next call still tries to
    // drop the slow view.
    slow_ = false;
}

void PrivateDatabaseServer::makeActivitySlow(int seconds)
{
    execute(flavour_->slowView(seconds));
    slow_ = true;
}

// stoi ignores the line end after the number and throws when the output does not begin with one.
int PrivateDatabaseServer::pausesTaken() { return std::stoi(execute(flavour_->pausesQuery())); }

std::vector<std::string> PrivateDatabaseServer::sessionsRunning(const std::string& text)
{
    std::vector<std::string> ids;
    std::istringstream lines(execute(flavour_->sessionsRunning(text)));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            ids.push_back(line);
    return ids;
}

void PrivateDatabaseServer::lockActivity()
{
    const std::string statements = folder_ + "/lock.sql";
    writeFile(statements, flavour_->lockingSession());
    lockingClient_ =
        startProcess(flavour_->clientCommand(folder_, port_, "activity"), ownUser(), folder_ + "/lock.log", statements);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The mark stands in the session's last statement, the one that sleeps, so seeing it run means
    // that the locking before it is done.
    while (sessionsRunning(ServerFlavour::kLockMark).empty()) {
        // A client that ended early, for instance on an SQL error, stops the wait at once instead
        // of after 30 seconds.
        if (!processAlive(lockingClient_) || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the locking session did not take its lock: " + lastLines(folder_ + "/lock.log"));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void PrivateDatabaseServer::unlockActivity()
{
    if (lockingClient_ <= 0)
        return;
    // The session is ended in the server first: a server may not notice a lost client while its
    // statement sleeps, and would go on holding the lock.
    for (const std::string& id : sessionsRunning(ServerFlavour::kLockMark))
        execute(flavour_->endSession(id));
    endProcess(lockingClient_, SIGTERM);
    lockingClient_ = 0;
}

// Each does nothing to a server that is not running: no signal may reach another process.
void PrivateDatabaseServer::hang()
{
    if (running())
        suspendWithChildren(pid_);
}

void PrivateDatabaseServer::resume()
{
    if (running())
        resumeWithChildren(pid_);
}

void PrivateDatabaseServer::stop()
{
    if (running())
        endProcess(pid_, flavour_->stopSignal());
    // Zero makes hang, resume and a second stop do nothing, and lets start() launch the server
    // again.
    pid_ = 0;
}

void PrivateDatabaseServer::start()
{
    if (running())
        return;
    // pid_ is set before the wait, which uses it to tell a slow start from a server that has
    // ended.
    pid_ = startProcess(flavour_->serverCommand(folder_, port_), serverUser(), folder_ + "/server.log");
    waitUntilReady();
}

void PrivateDatabaseServer::waitUntilReady()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!flavour_->ready(folder_, port_)) {
        if (!processAlive(pid_)) {
            // The process is gone and its id may be given to another, so the destructor's stop()
            // must find nothing to signal.
            pid_ = 0;
            throw std::runtime_error("the server ended at its start: " + lastLines(folder_ + "/server.log"));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // A server that is alive but does not answer is ended here, so running() is false when
            // the exception leaves.
            stop();
            throw std::runtime_error("the server took no connections within a minute: " +
                                     lastLines(folder_ + "/server.log"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// An installed server that fails to start is neither skipped nor null: the exception from shared()
// passes through to the test.
PrivateDatabaseServer* requireServer(ServerKind kind)
{
    std::string missing;
    if (PrivateDatabaseServer* server = PrivateDatabaseServer::shared(kind, missing))
        return server;
    const char* ci = std::getenv("CI");
    // Only the exact text "true" counts, so CI=1 still skips. FAIL and GTEST_SKIP contain a return
    // without a value, which this function cannot have, hence the lambdas. That return leaves just
    // the lambda, so the caller must itself stop on null.
    if (ci && std::string(ci) == "true")
        [&] { FAIL() << "CI needs the private " << kindName(kind) << " server: " << missing; }();
    else
        [&] { GTEST_SKIP() << "No private " << kindName(kind) << " server: " << missing; }();
    return nullptr;
}

} // namespace testsupport
