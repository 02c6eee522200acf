// A continuous run at rest on the sample data, on the real event loop: how many passes it makes,
// how much of a core it takes, and how long Stop takes to end it. The argument is the setting
// PassIntervalMs; 0, the loop that never waits, is the baseline.
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/RunControl.h"
#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/sampledata/SampleData.h"

#include "QuietRunView.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct RestingRun {
    explicit RestingRun(int passIntervalMs)
    {
        boardfeed::createSampleData();
        boardfeed::openSettings()->setValue(QStringLiteral("PassIntervalMs"), passIntervalMs);
        module.SetFixedPaths();
        module.LoadStreamTable();
        module.FlatFileName = module.StreamFile.at(1);
    }

    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query{passwords};
    enginetest::LiveRunView view;
    boardfeed::RunControl run{module, query, view};
};

constexpr int kSettleMs = 200; // the first refresh and its conversions are over

// One second of rest per iteration: passes per second, and the share of a core (CPU time over
// real time, both of the thread that runs the loop).
void RestingSecond(benchmark::State& state)
{
    RestingRun resting(static_cast<int>(state.range(0)));
    long long passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long long passesAtStart = 0;
        QTimer::singleShot(kSettleMs, [&] {
            passesAtStart = resting.view.passes;
            state.ResumeTiming();
        });
        QTimer::singleShot(kSettleMs + 1000, [&] {
            state.PauseTiming();
            passes += resting.view.passes - passesAtStart;
            resting.run.Stop();
        });
        resting.run.Start();
        state.ResumeTiming();
    }
    state.counters["passes_per_s"] =
        benchmark::Counter(static_cast<double>(passes) / static_cast<double>(state.iterations()));
}
BENCHMARK(RestingSecond)->Arg(0)->Arg(20)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);

// From the Stop to the end of the run, while it rests.
void StopWhileResting(benchmark::State& state)
{
    RestingRun resting(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QElapsedTimer sinceStop;
        QTimer::singleShot(kSettleMs, [&] {
            sinceStop.start();
            resting.run.Stop();
        });
        resting.run.Start();
        state.SetIterationTime(static_cast<double>(sinceStop.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(StopWhileResting)
    ->Arg(0)
    ->Arg(20)
    ->Iterations(10)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
