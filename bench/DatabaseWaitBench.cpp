// How the window fares while a Start waits for its database: another program holds the embedded
// database locked, so the open waits, on its own thread, for SQLite's busy wait. Stop comes at a
// random moment of the wait. Each iteration's time is the delay from Stop to the end of Start;
// max_gap_ms is the longest time between two ticks of a 10 ms timer while Start ran (the window
// repaints and takes clicks in the same event loop). The baseline is the same Stop of a run at
// rest on the same database, not locked.
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/RunControl.h"

#include "BenchDatabase.h"
#include "QuietRunView.h"

#include "platform/core/DriveMapping.h"
#include "platform/core/MessageBoxes.h"

#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace {

constexpr long long kRows = 1000;

// A run whose failures would show boxes shows none.
struct NoBoxes : platform::MessageBoxes {
    NoBoxes() { platform::setMessageBoxes(this); }
    ~NoBoxes() override { platform::setMessageBoxes(nullptr); }
    void showOk(const std::string&) override {}
    void showOk(const std::string&, const std::string&) override {}
    void showInformation(const std::string&) override {}
    platform::SaveAnswer askSaveDiscardCancel(const std::string&, const std::string&) override
    {
        return platform::SaveAnswer::Cancel;
    }
    platform::MessageBoxAnswer askAbortRetryIgnore(const std::string&, const std::string&) override
    {
        return platform::MessageBoxAnswer::Ignore;
    }
    bool askYesNo(const std::string&, const std::string&) override { return false; }
};

// Another program's exclusive hold of the database file, for as long as it lives.
struct HeldDatabase {
    HeldDatabase()
    {
        sqlite3_open(platform::toNativePath(bench::databaseOf(kRows)).c_str(), &handle);
        sqlite3_exec(handle, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~HeldDatabase()
    {
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(handle);
    }
    sqlite3* handle = nullptr;
};

struct BenchRun {
    BenchRun()
    {
        bench::useDatabase(kRows);
        module.SetFixedPaths();
        module.FlatFileName = "C:/wait-bench.txt";
    }
    NoBoxes boxes;
    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query{passwords};
    enginetest::LiveRunView view;
    boardfeed::RunControl run{module, query, view};
};

// One Start with Stop at a random moment 200 to 800 ms into it; the time is Stop to the end of
// Start, and the longest gap between the ticks of a 10 ms timer meanwhile is kept.
void StopOneStart(benchmark::State& state, bool locked)
{
    BenchRun bench;
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> stopAfterMs(200, 800);
    double longestGapMs = 0;
    for (auto _ : state) {
        std::unique_ptr<HeldDatabase> held = locked ? std::make_unique<HeldDatabase>() : nullptr;
        QElapsedTimer sinceTick, sinceStop;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGapMs = std::max(longestGapMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QTimer::singleShot(stopAfterMs(random), [&] {
            sinceStop.start();
            bench.run.Stop();
        });
        sinceTick.start();
        ticks.start(10);
        bench.run.Start();
        state.SetIterationTime(sinceStop.nsecsElapsed() / 1e9);
        ticks.stop();
        held.reset();
        // The open given up ends once the database is let go.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    state.counters["max_gap_ms"] = longestGapMs;
}

void StopDuringTheWaitForALockedDatabase(benchmark::State& state) { StopOneStart(state, true); }
void StopOfARunAtRest(benchmark::State& state) { StopOneStart(state, false); }

BENCHMARK(StopDuringTheWaitForALockedDatabase)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(StopOfARunAtRest)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
