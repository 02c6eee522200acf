// Writing and reading a Plain roster file of a stream table's size and of a large one.
#include "roster/RosterClass.h"

#include <benchmark/benchmark.h>

namespace {

void fill(RosterClass& roster, int16_t entries)
{
    for (int16_t n = 1; n <= entries; ++n)
        roster.LoadIniTextArray("C:/feeds/stream" + std::to_string(n) + ".txt", ";Stream number " + std::to_string(n),
                                n);
}

void WritePlainRoster(benchmark::State& state)
{
    const auto entries = static_cast<int16_t>(state.range(0));
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName("C:/bench.ini");
    fill(roster, entries);
    for (auto _ : state)
        roster.WriteRoster();
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(WritePlainRoster)->Arg(20)->Arg(30000)->Unit(benchmark::kMicrosecond);

void ReadPlainRoster(benchmark::State& state)
{
    const auto entries = static_cast<int16_t>(state.range(0));
    {
        RosterClass writer(RosterVariant::Plain);
        writer.SetRosterName("C:/bench.ini");
        fill(writer, entries);
        writer.WriteRoster();
    }
    for (auto _ : state) {
        RosterClass roster(RosterVariant::Plain);
        roster.SetRosterName("C:/bench.ini");
        roster.ReadRoster();
        benchmark::DoNotOptimize(roster.GetNrLinesLoaded());
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(ReadPlainRoster)->Arg(20)->Arg(30000)->Unit(benchmark::kMicrosecond);

} // namespace
