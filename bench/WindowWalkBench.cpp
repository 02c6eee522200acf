// The walk of a continuous run in the main window against the same walk through the run control
// without a window (a view that shows nothing and hands over to nothing): Start, the first walk
// over all rows of the result set, then Stop at the next hand-over.
#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/database/ActivityQuery.h"
#include "boardfeed/engine/run/RunControl.h"
#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/sampledata/ActivityTableWriter.h"
#include "boardfeed/windows/Form1.h"

#include "BenchDatabase.h"
#include "QuietRunView.h"

#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using bench::useDatabase;

// The baseline: a view that shows nothing and whose hand-over only stops the run once the first
// walk has ended.
class NoWindow : public enginetest::QuietRunView {
public:
    explicit NoWindow(boardfeed::Module1& module) : module_(module) {}
    void attach(boardfeed::RunControl& run) { run_ = &run; }

    void HandOver() override
    {
        if (module_.CycleDone)
            run_->Stop();
    }

private:
    boardfeed::Module1& module_;
    boardfeed::RunControl* run_ = nullptr;
};

void WalkWithoutWindow(benchmark::State& state)
{
    useDatabase(state.range(0));
    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query(passwords);
    NoWindow view(module);
    boardfeed::RunControl run(module, query, view);
    view.attach(run);
    module.SetFixedPaths(); // as the window's load does
    module.FlatFileName = "C:/walk-flat.txt";
    for (auto _ : state)
        run.Start();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WalkInWindow(benchmark::State& state)
{
    useDatabase(state.range(0));
    boardfeed::Module1 module;
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query(passwords);
    boardfeed::Form1 form(module, query, passwords);
    form.show();
    module.FlatFileName = "C:/walk-flat.txt";
    auto* start = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* stop = form.findChild<QPushButton*>(QStringLiteral("Command4"));
    // The user's Stop, as soon as the first walk has ended: checked at every hand-over. The timer
    // costs this walk a little at each one; the baseline checks inside its own hand-over.
    QTimer stopAfterFirstWalk;
    QObject::connect(&stopAfterFirstWalk, &QTimer::timeout, [&] {
        if (module.Running && module.CycleDone)
            stop->click();
    });
    stopAfterFirstWalk.start(0);
    for (auto _ : state)
        start->click();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* bench)
{
    bench->Arg(8000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
}

BENCHMARK(WalkWithoutWindow)->Apply(Sizes);
BENCHMARK(WalkInWindow)->Apply(Sizes);

} // namespace
