// What the encoding of a flat file costs beside a plain copy of the same bytes through the same
// file layer.
#include "boardfeed/core/Module1.h"
#include "platform/core/SequentialFiles.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 100000;
const std::string kLine = " 1; 123456;3: 45:7";
constexpr long long kFlatFileBytes = kLines * (18 + 2);

void writeFlatFile(const std::string& path)
{
    auto& files = platform::SequentialFiles::instance();
    const int16_t fileNr = files.freeFile();
    files.openForOutput(path, fileNr);
    for (int n = 0; n < kLines; ++n)
        files.print(fileNr, kLine);
    files.close(fileNr);
}

void ConvertFlatFile(benchmark::State& state)
{
    boardfeed::Module1 module;
    module.SetFixedPaths();
    module.FlatFileName = "C:/bench-feed.txt";
    writeFlatFile(module.FlatFileName);
    for (auto _ : state)
        module.ConvertFlatFile();
    state.SetBytesProcessed(state.iterations() * kFlatFileBytes);
}
BENCHMARK(ConvertFlatFile)->Unit(benchmark::kMillisecond);

void PlainCopy(benchmark::State& state)
{
    auto& files = platform::SequentialFiles::instance();
    writeFlatFile("C:/bench-feed.txt");
    for (auto _ : state) {
        const int16_t output = files.freeFile();
        files.openForOutput("C:/bench-copy.txt", output);
        const int16_t input = files.freeFile();
        files.openForInput("C:/bench-feed.txt", input);
        while (!files.eof(input))
            files.print(output, files.lineInput(input));
        files.close(input);
        files.close(output);
    }
    state.SetBytesProcessed(state.iterations() * kFlatFileBytes);
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

} // namespace
