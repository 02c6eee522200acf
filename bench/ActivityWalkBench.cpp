// The activity query on the embedded SQLite database: running it over 10,000 open problems, and
// walking its rows into a flat file.
#include "boardfeed/ActivityDatabase.h"
#include "boardfeed/FlatFileLine.h"
#include "boardfeed/Module1.h"
#include "boardfeed/sampledata/ActivityTableWriter.h"
#include "platform/SequentialFiles.h"

#include <QSettings>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

void prepareDatabase()
{
    static bool prepared = false;
    if (prepared)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<boardfeed::ActivityRecord> records;
    for (long long n = 0; n < kRows; ++n)
        records.push_back({100000 + n, 101 + (n % 2) * 6, "CLIENT" + std::to_string(n % 40),
                           boardfeed::actDtBefore(now, 60 + n * 13), std::string("REF"), std::string("NETWORK"),
                           std::string("PROBLEM"), std::string("OPENED")});
    boardfeed::createActivityDatabase("C:/bench-activity.sqlite", records);
    QSettings(QStringLiteral("wallboard"), QStringLiteral("Boardfeed"))
        .setValue(QStringLiteral("ConnectString"), QStringLiteral("SQLite;DATABASE=C:/bench-activity.sqlite"));
    prepared = true;
}

// The flat-file line of the current row: " 1; 123456;3: 45:7".
void OpenActivityQuery(benchmark::State& state)
{
    prepareDatabase();
    boardfeed::Module1 module;
    for (auto _ : state)
        module.OpenActivityQuery();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(OpenActivityQuery)->Unit(benchmark::kMillisecond);

void WalkIntoFlatFile(benchmark::State& state)
{
    prepareDatabase();
    boardfeed::Module1 module;
    module.OpenActivityQuery();
    auto& files = platform::SequentialFiles::instance();
    for (auto _ : state) {
        const int16_t fileNr = files.freeFile();
        files.openForOutput("C:/bench-walk.txt", fileNr);
        module.ShowFirstActivity();
        files.print(fileNr, boardfeed::activityLine(*module.ActivityRs));
        while (module.ShowNextActivity() == 1)
            files.print(fileNr, boardfeed::activityLine(*module.ActivityRs));
        files.close(fileNr);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(WalkIntoFlatFile)->Unit(benchmark::kMillisecond);

} // namespace
