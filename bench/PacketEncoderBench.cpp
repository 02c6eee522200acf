// What the conversion of a flat file costs beside a raw write of its packet file's bytes and a raw
// copy of the flat file, both through the same file layer, and beside the same rules in an
// interpreted language, from 100 to 1,000,000 lines.
#include "boardfeed/core/Module1.h"
#include "boardfeed/core/flatfile/FlatFileReader.h"
#include "platform/core/DriveMapping.h"
#include "platform/core/SequentialFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

const std::string kLine = " 1; 123456;3: 45:7";

std::string flatFileOf(long long lines) { return "C:/bench-feed-" + std::to_string(lines) + ".txt"; }

// The flat file as a refresh writes it: one line per row, through the file layer.
const std::string& preparedFlatFile(long long lines)
{
    static std::set<std::string> prepared;
    const std::string path = flatFileOf(lines);
    if (prepared.insert(path).second) {
        auto& files = platform::SequentialFiles::instance();
        const int16_t fileNr = files.freeFile();
        files.openForOutput(path, fileNr);
        for (long long n = 0; n < lines; ++n)
            files.print(fileNr, kLine);
        files.close(fileNr);
    }
    return *prepared.find(path);
}

long long flatFileBytes(long long lines) { return lines * static_cast<long long>(kLine.size() + 2); }

std::string bytesOf(const std::string& drivePath)
{
    std::ifstream in(platform::toNativePath(drivePath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ConvertFlatFile(benchmark::State& state)
{
    boardfeed::Module1 module;
    module.SetFixedPaths();
    module.FlatFileName = preparedFlatFile(state.range(0));
#ifndef _WIN32
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
#endif
    for (auto _ : state)
        module.ConvertFlatFile();
    state.SetBytesProcessed(state.iterations() * flatFileBytes(state.range(0)));
#ifndef _WIN32
    // The time the conversion spends in the program itself, without the kernel's work: the
    // figure of the encoding, steadier than the wall time on a shared machine.
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    const auto microseconds = [](const timeval& t) {
        return 1e6 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec);
    };
    state.counters["user_ms"] = benchmark::Counter((microseconds(after.ru_utime) - microseconds(before.ru_utime)) /
                                                   1000.0 / static_cast<double>(state.iterations()));
    // The process's peak resident memory: the same for any size when the conversion is flat
    // (meaningful when this benchmark runs alone in its process).
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kB"] = static_cast<double>(usage.ru_maxrss);
#endif
}
BENCHMARK(ConvertFlatFile)->RangeMultiplier(10)->Range(100, 1000000)->Unit(benchmark::kMillisecond);

// A refresh and its conversion, as the run makes them: the flat file put in place at its close
// and then converted (argument 0, as before), or closed beside its target and put in place with
// the packet file made from it (argument 1, as the run does now).
void RefreshAndConversion(benchmark::State& state)
{
    boardfeed::Module1 module;
    module.SetFixedPaths();
    module.FlatFileName = "C:/bench-refresh.txt";
    const bool together = state.range(1) != 0;
    for (auto _ : state) {
        module.OpenFlatFile();
        for (long long n = 0; n < state.range(0); ++n)
            module.PrintFlatLine(kLine);
        if (together)
            module.CloseFlatFileForConversion();
        else
            module.CloseFlatFile();
        module.ConvertFlatFile();
    }
    state.SetBytesProcessed(state.iterations() * flatFileBytes(state.range(0)));
}
BENCHMARK(RefreshAndConversion)->ArgsProduct({{100, 10000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

// A raw copy: the bytes of a file read in one piece into a buffer sized from the file's length,
// then written as they are, in one piece, to another file through the same file layer and so the
// same replacement (a file written beside its target and renamed over it).
void rawCopy(const std::string& from, const std::string& to, std::string& bytes)
{
    const std::string nativeFrom = platform::toNativePath(from);
    bytes.resize(std::filesystem::file_size(nativeFrom));
    std::FILE* in = std::fopen(nativeFrom.c_str(), "rb");
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    auto& files = platform::SequentialFiles::instance();
    const int16_t output = files.freeFile();
    files.openForOutput(to, output);
    files.writeBytes(output, bytes);
    files.close(output);
}

// The least a conversion can cost: a raw copy of the flat file.
void RawByteCopy(benchmark::State& state)
{
    const std::string& flatFile = preparedFlatFile(state.range(0));
    std::string bytes;
    for (auto _ : state)
        rawCopy(flatFile, "C:/bench-copy.txt", bytes);
    state.SetBytesProcessed(state.iterations() * flatFileBytes(state.range(0)));
}
BENCHMARK(RawByteCopy)->RangeMultiplier(10)->Range(100, 1000000)->Unit(benchmark::kMillisecond);

// A raw write of a file of the packet file's size: the bytes that a conversion writes (36 for
// every 20 of the flat file), held in memory and written in one piece through the same
// replacement, without reading or encoding anything. The floor of a conversion.
void RawPacketSizeWrite(benchmark::State& state)
{
    boardfeed::Module1 module;
    module.SetFixedPaths();
    module.FlatFileName = preparedFlatFile(state.range(0));
    module.ConvertFlatFile();
    const std::string bytes = bytesOf(module.PacketPath);
    auto& files = platform::SequentialFiles::instance();
    for (auto _ : state) {
        const int16_t output = files.freeFile();
        files.openForOutput("C:/bench-raw.pak", output);
        files.writeBytes(output, bytes);
        files.close(output);
    }
    state.SetBytesProcessed(state.iterations() * flatFileBytes(state.range(0)));
}
BENCHMARK(RawPacketSizeWrite)->RangeMultiplier(10)->Range(100, 1000000)->Unit(benchmark::kMillisecond);

// The file work of a conversion with the encoding taken out, the least any conversion can cost:
// the flat file read a chunk at a time as the conversion reads it and, as each chunk comes in, its
// share of the packet file's bytes (36 for every 20) written a block at a time as the conversion
// writes them, through the same replacement.
void ConversionWithoutEncoding(benchmark::State& state)
{
    boardfeed::Module1 module;
    module.SetFixedPaths();
    module.FlatFileName = preparedFlatFile(state.range(0));
    module.ConvertFlatFile();
    const std::string packets = bytesOf(module.PacketPath);
    const std::size_t flatBytes = static_cast<std::size_t>(flatFileBytes(state.range(0)));
    constexpr std::size_t kBlock = boardfeed::PacketBlock::kBlockSize;
    const std::unique_ptr<char[]> chunk(new char[boardfeed::FlatFileReader::kChunkSize]);
    auto& files = platform::SequentialFiles::instance();
    for (auto _ : state) {
        const int16_t output = files.freeFile();
        files.openForOutput("C:/bench-without-encoding.pak", output);
        const int16_t input = files.freeFile();
        files.openForInput(module.FlatFileName, input);
        std::size_t read = 0;
        std::size_t written = 0;
        while (const std::size_t got = files.readChunk(input, chunk.get(), boardfeed::FlatFileReader::kChunkSize)) {
            read += got;
            const std::size_t encoded = packets.size() * read / flatBytes;
            for (; encoded - written >= kBlock; written += kBlock)
                files.writeBytes(output, std::string_view(packets).substr(written, kBlock));
        }
        files.close(input);
        files.writeBytes(output, std::string_view(packets).substr(written));
        files.close(output);
    }
    state.SetBytesProcessed(state.iterations() * flatFileBytes(state.range(0)));
}
BENCHMARK(ConversionWithoutEncoding)->RangeMultiplier(10)->Range(100, 1000000)->Unit(benchmark::kMillisecond);

// The same rules in an interpreted language (packet_encoder.py), timed by the script itself
// without the interpreter's start. Its packet file must equal the compiled encoder's.
void InterpretedEncoder(benchmark::State& state)
{
    const std::string& flatFile = preparedFlatFile(state.range(0));
    const std::string packets = platform::toNativePath("C:/bench-interpreted.pak");
    const std::string command = "python3 '" WALLBOARD_BENCH_SOURCE_DIR "/packet_encoder.py' '" +
                                platform::toNativePath(flatFile) + "' '" + packets + "'";
    for (auto _ : state) {
        std::FILE* run = popen(command.c_str(), "r");
        double seconds = -1;
        if (!run || std::fscanf(run, "%lf", &seconds) != 1 || pclose(run) != 0 || seconds < 0) {
            state.SkipWithError("the interpreted encoder did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
    boardfeed::Module1 module;
    module.SetFixedPaths();
    module.FlatFileName = flatFile;
    module.ConvertFlatFile();
    if (bytesOf("C:/bench-interpreted.pak") != bytesOf(module.PacketPath))
        state.SkipWithError("the interpreted encoder wrote other bytes");
    state.SetBytesProcessed(state.iterations() * flatFileBytes(state.range(0)));
}
BENCHMARK(InterpretedEncoder)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
