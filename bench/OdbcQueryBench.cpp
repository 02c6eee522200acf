// The activity query over ODBC on a private PostgreSQL server from 1,000 to 80,000 open problems:
// the whole run of a Start (connection, statement, rows) and the walk of its rows into a flat
// file, beside the server's own client running the same statement into a file, both over TCP as
// the same login. Each size has its own schema, so that the sizes run interleaved on one server.
// Peak resident memory is a counter of a process that runs one size.
#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/FlatFileLine.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/engine/settings/SettingsFile.h"
#include "platform/core/DriveMapping.h"
#include "platform/core/SequentialFiles.h"

#include "PrivateDatabaseServer.h"
#include "TestEnvironment.h"

#include <QSettings>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using testsupport::PrivateDatabaseServer;

std::string schemaOf(long long rows) { return "rows_" + std::to_string(rows); }
std::string searchPathOption(long long rows) { return "-c search_path=" + schemaOf(rows); }

// The private server with a schema of that many open problems (as the embedded benchmark
// database holds them), made once per size; null with the reason when the server is missing.
PrivateDatabaseServer* serverWith(long long rows, std::string& missing)
{
    // The server's folders live in a fresh folder of this program, removed at its end.
    static const bool prepared = [] {
        testsupport::TestEnvironment::instance().prepare();
        return true;
    }();
    static std::set<long long> filled;
    (void)prepared;
    PrivateDatabaseServer* server = nullptr;
    try {
        server = PrivateDatabaseServer::shared(testsupport::ServerKind::PostgreSql, missing);
    } catch (const std::exception& failure) {
        missing = failure.what(); // installed, but it did not start
    }
    if (server && filled.insert(rows).second) {
        const std::string schema = schemaOf(rows);
        server->execute("CREATE SCHEMA " + schema + "; CREATE TABLE " + schema +
                        ".activity AS SELECT 100000 + n AS activity_num, 101 + (n % 2) * 6 AS severity_id, "
                        "CAST('CLIENT' || (n % 40) AS varchar(64)) AS client_id, "
                        "date_trunc('second', LOCALTIMESTAMP) - make_interval(secs => 60 + n * 13) AS act_dt, "
                        "CAST('REF' AS varchar(64)) AS refer_to, CAST('NETWORK' AS varchar(64)) AS work_group_id, "
                        "CAST('PROBLEM' AS varchar(32)) AS activity_type_id, "
                        "CAST('OPENED' AS varchar(32)) AS status_id FROM generate_series(0, " +
                        std::to_string(rows - 1) + ") AS n; GRANT USAGE ON SCHEMA " + schema +
                        " TO feed; GRANT SELECT ON ALL TABLES IN SCHEMA " + schema + " TO feed; ANALYZE " + schema +
                        ".activity;");
    }
    return server;
}

// The server's login password, as the credential store would give it.
struct ServerPassword : boardfeed::PasswordSource {
    boardfeed::Password passwordFor(const boardfeed::DatabaseSettings&) const override
    {
        return boardfeed::Password(PrivateDatabaseServer::kPassword);
    }
};

void peakResidentMemory(benchmark::State& state, long maxrssKb)
{
    state.counters["peak_rss_kB"] = static_cast<double>(maxrssKb);
}

// The peak resident memory of a running child so far (kB), from its own memory's high-water
// mark: a spawned child's resource usage would count the memory of this process it started in.
long highWaterKb(pid_t child)
{
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Opens the connection, runs the statement and reads its rows as every Start does, then walks
// every row into the flat file.
void OdbcQueryAndWalk(benchmark::State& state)
{
    std::string missing;
    PrivateDatabaseServer* server = serverWith(state.range(0), missing);
    if (!server) {
        state.SkipWithError(("no private PostgreSQL server: " + missing).c_str());
        return;
    }
    // The driver connects through the server's client library, which takes the schema from the
    // environment into its first message, as the client of PsqlExport does.
    setenv("PGOPTIONS", searchPathOption(state.range(0)).c_str(), 1);
    auto settings = boardfeed::openSettings();
    settings->setValue(QStringLiteral("ConnectString"), QString::fromStdString(server->connectString()));
    settings->sync();
    ServerPassword passwords;
    boardfeed::ActivityQuery query(passwords);
    auto& files = platform::SequentialFiles::instance();
    for (auto _ : state) {
        query.OpenActivityQuery("", boardfeed::DatabaseSettings::read());
        const int16_t fileNr = files.freeFile();
        files.openForOutput("C:/bench-odbc-walk.txt", fileNr);
        for (bool more = query.HasCurrentRow(); more; more = query.ShowNextActivity() == 1)
            files.print(fileNr, boardfeed::activityLine(*query.ActivityRs));
        files.close(fileNr);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peakResidentMemory(state, usage.ru_maxrss);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OdbcQueryAndWalk)->Arg(1000)->Arg(8000)->Arg(80000)->UseRealTime()->Unit(benchmark::kMillisecond);

// What the server's own client takes for the statement: connecting as the same login over TCP,
// running the same statement and writing every row into a file, unaligned.
void PsqlExport(benchmark::State& state)
{
    std::string missing;
    PrivateDatabaseServer* server = serverWith(state.range(0), missing);
    if (!server) {
        state.SkipWithError(("no private PostgreSQL server: " + missing).c_str());
        return;
    }
    const std::string output = platform::toNativePath("C:/bench-psql-export.txt");
    std::string program = server->clientProgram();
    std::string sql = boardfeed::activityStatement(boardfeed::SqlDialect::PostgreSql, "");
    std::vector<std::string> texts{program,
                                   "-X",
                                   "-q",
                                   "-A",
                                   "-t",
                                   "-h",
                                   "127.0.0.1",
                                   "-p",
                                   std::to_string(server->port()),
                                   "-U",
                                   PrivateDatabaseServer::kUser,
                                   "-d",
                                   "activity",
                                   "-o",
                                   output,
                                   "-c",
                                   sql};
    std::vector<char*> arguments;
    for (std::string& text : texts)
        arguments.push_back(text.data());
    arguments.push_back(nullptr);
    std::vector<std::string> environment{"PGPASSWORD=" + PrivateDatabaseServer::kPassword,
                                         "PGOPTIONS=" + searchPathOption(state.range(0))};
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    std::vector<char*> variables;
    for (std::string& variable : environment)
        variables.push_back(variable.data());
    variables.push_back(nullptr);

    const auto spawnClient = [&](pid_t& child) {
        return posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), variables.data()) == 0;
    };
    const auto ended = [&](pid_t child, int options) {
        int status = 0;
        const pid_t waited = waitpid(child, &status, options);
        if (waited == child && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
            state.SkipWithError("the client of the server did not run the statement");
        return waited == child;
    };
    for (auto _ : state) {
        pid_t child = 0;
        if (!spawnClient(child) || !ended(child, 0))
            return;
    }
    // Once more, untimed, watching its memory until it ends.
    long peak = 0;
    pid_t child = 0;
    if (!spawnClient(child))
        return;
    while (!ended(child, WNOHANG)) {
        peak = std::max(peak, highWaterKb(child));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    peakResidentMemory(state, peak);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PsqlExport)->Arg(1000)->Arg(8000)->Arg(80000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
