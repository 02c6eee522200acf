// Writing and reading a Plain roster file of a stream table's size and of a large one, beside
// plain I/O of the same bytes through the same file layer.
#include "RosterEntries.h"

#include "roster/RosterClass.h"

#include "platform/core/DriveMapping.h"
#include "platform/core/SequentialFiles.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kRosterPath = "C:/bench.ini";

void fill(RosterClass& roster, int16_t entries)
{
    for (int16_t n = 1; n <= entries; ++n)
        roster.LoadIniTextArray(bench::rosterText(n), bench::rosterDescription(n), n);
}

// The roster file of that many entries, written once.
std::string writtenRoster(int16_t entries)
{
    RosterClass writer(RosterVariant::Plain);
    writer.SetRosterName(kRosterPath);
    fill(writer, entries);
    writer.WriteRoster();
    std::ifstream in(platform::toNativePath(kRosterPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WritePlainRoster(benchmark::State& state)
{
    const auto entries = static_cast<int16_t>(state.range(0));
    RosterClass roster(RosterVariant::Plain);
    roster.SetRosterName(kRosterPath);
    fill(roster, entries);
    for (auto _ : state)
        roster.WriteRoster();
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(WritePlainRoster)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

void ReadPlainRoster(benchmark::State& state)
{
    const auto entries = static_cast<int16_t>(state.range(0));
    writtenRoster(entries);
    for (auto _ : state) {
        RosterClass roster(RosterVariant::Plain);
        roster.SetRosterName(kRosterPath);
        roster.ReadRoster();
        benchmark::DoNotOptimize(roster.GetNrLinesLoaded());
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(ReadPlainRoster)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Plain output of the roster file's bytes: one write through the same replacement, synced as a
// roster is.
void PlainWriteOfRosterBytes(benchmark::State& state)
{
    const auto entries = static_cast<int16_t>(state.range(0));
    const std::string bytes = writtenRoster(entries);
    auto& files = platform::SequentialFiles::instance();
    for (auto _ : state) {
        const int16_t fileNr = files.freeFile();
        files.openForOutput(kRosterPath, fileNr, platform::Durability::Synced);
        files.writeBytes(fileNr, bytes);
        files.close(fileNr);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(PlainWriteOfRosterBytes)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Plain input of the roster file's bytes: read a chunk at a time into one buffer.
void PlainReadOfRosterBytes(benchmark::State& state)
{
    const auto entries = static_cast<int16_t>(state.range(0));
    std::string bytes = writtenRoster(entries);
    auto& files = platform::SequentialFiles::instance();
    for (auto _ : state) {
        const int16_t fileNr = files.freeFile();
        files.openForInput(kRosterPath, fileNr);
        std::size_t at = 0;
        while (const std::size_t got = files.readChunk(fileNr, bytes.data() + at, bytes.size() - at))
            at += got;
        files.close(fileNr);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(PlainReadOfRosterBytes)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Plain input of the roster file as lines: read with a C++ stream, split at each CR (a LF behind
// it dropped), every line kept in a vector of strings, as any program that holds the lines must.
void PlainReadOfRosterLines(benchmark::State& state)
{
    const auto entries = static_cast<int16_t>(state.range(0));
    writtenRoster(entries);
    for (auto _ : state) {
        std::ifstream in(platform::toNativePath(kRosterPath), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line, '\r');) {
            if (in.peek() == '\n')
                in.get();
            lines.push_back(std::move(line));
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(PlainReadOfRosterLines)->Arg(20)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
