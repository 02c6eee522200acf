// The activity query on the embedded SQLite database: running it over 10,000 open problems, and
// walking its rows into a flat file.
#include "boardfeed/engine/ActivityDatabase.h"
#include "boardfeed/engine/ActivityQuery.h"
#include "boardfeed/engine/DatabaseSettings.h"
#include "boardfeed/engine/FlatFileLine.h"
#include "boardfeed/engine/PasswordSource.h"
#include "boardfeed/engine/SettingsFile.h"
#include "boardfeed/sampledata/ActivityTableWriter.h"
#include "platform/core/SequentialFiles.h"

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
    boardfeed::openSettings()->setValue(QStringLiteral("ConnectString"),
                                        QStringLiteral("SQLite;DATABASE=C:/bench-activity.sqlite"));
    prepared = true;
}

// The flat-file line of the current row: " 1; 123456;3: 45:7".
void OpenActivityQuery(benchmark::State& state)
{
    prepareDatabase();
    boardfeed::StoredPasswords passwords;
    boardfeed::ActivityQuery query(passwords);
    for (auto _ : state)
        query.OpenActivityQuery("", boardfeed::DatabaseSettings::read());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(OpenActivityQuery)->Unit(benchmark::kMillisecond);

void WalkIntoFlatFile(benchmark::State& state)
{
    prepareDatabase();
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
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(WalkIntoFlatFile)->Unit(benchmark::kMillisecond);

} // namespace
