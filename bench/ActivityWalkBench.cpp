// The activity query on the embedded SQLite database from 1,000 to 100,000 open problems: running
// it beside the command-line shell of SQLite exporting the same statement, and walking its rows
// into a flat file (the walk without a window).
#include "boardfeed/core/query/ActivityStatement.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/FlatFileLine.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/sampledata/ActivityTableWriter.h"
#include "platform/core/DriveMapping.h"
#include "platform/core/SequentialFiles.h"

#include "BenchDatabase.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using bench::databaseOf;
using bench::useDatabase;

// Opens the connection, runs the statement and reads its rows, as every Start does.
void OpenActivityQuery(benchmark::State& state)
{
    useDatabase(state.range(0));
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query(passwords);
    for (auto _ : state)
        query.OpenActivityQuery("", boardfeed::DatabaseSettings::read());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OpenActivityQuery)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

// Runs the command-line shell of SQLite on the database and waits for it; its output goes to a file.
void runShell(benchmark::State& state, const std::string& database, const std::string& sql)
{
    const std::string output = platform::toNativePath("C:/bench-export.csv");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string native = platform::toNativePath(database);
    std::vector<char*> arguments{const_cast<char*>("sqlite3"), const_cast<char*>("-csv"), native.data(),
                                 const_cast<char*>(sql.c_str()), nullptr};
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "sqlite3", &actions, nullptr, arguments.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("the sqlite3 command-line shell did not run (apt-get install sqlite3)");
    posix_spawn_file_actions_destroy(&actions);
}

// What SQLite itself takes for the statement: its command-line shell opening the same database
// and exporting every row of the same statement, in the statement's own dialect.
void SqliteShellExport(benchmark::State& state)
{
    useDatabase(state.range(0));
    const std::string sql = boardfeed::activityStatement(boardfeed::SqlDialect::Sqlite, "");
    for (auto _ : state)
        runShell(state, databaseOf(state.range(0)), sql);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SqliteShellExport)->RangeMultiplier(10)->Range(1000, 100000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The part of the shell's time that is no work on the rows: its start and the open of the file.
void SqliteShellStart(benchmark::State& state)
{
    useDatabase(1000);
    for (auto _ : state)
        runShell(state, databaseOf(1000), "SELECT 1");
}
BENCHMARK(SqliteShellStart)->UseRealTime()->Unit(benchmark::kMillisecond);

// The walk without a window: every row stepped to and written as its flat-file line.
void WalkIntoFlatFile(benchmark::State& state)
{
    useDatabase(state.range(0));
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query(passwords);
    query.OpenActivityQuery("", boardfeed::DatabaseSettings::read());
    auto& files = platform::SequentialFiles::instance();
    for (auto _ : state) {
        const int16_t fileNr = files.freeFile();
        files.openForOutput("C:/bench-walk.txt", fileNr);
        query.ShowFirstActivity();
        files.print(fileNr, boardfeed::activityLine(*query.ActivityRs));
        while (query.ShowNextActivity() == 1)
            files.print(fileNr, boardfeed::activityLine(*query.ActivityRs));
        files.close(fileNr);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WalkIntoFlatFile)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

} // namespace
