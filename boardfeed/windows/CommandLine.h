#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

namespace boardfeed {

// What the command line asks of the main window once it is loaded: the controls it sets, and
// whether a run starts as if Start were pressed.
struct CommandLineOptions {
    // The range of the interval slider, in milliseconds.
    static constexpr int kShortestIntervalMs = 500;
    static constexpr int kLongestIntervalMs = 60000;

    bool start = false;
    std::optional<int16_t> stream; // 1 to 20
    std::optional<int> intervalMs; // kShortestIntervalMs to kLongestIntervalMs
    bool singleShot = false;
    bool severityTwo = false;
};

// The command line read: either the program goes on with the options, or it ends at once with
// the exit code after printing the text (help and version to standard output, a mistake to
// standard error), or it shows the packets of the packet file named by the text, or the status of
// the boards, without a window.
struct CommandLine {
    enum class Outcome { Run, Exit, ShowPacket, Status };

    Outcome outcome = Outcome::Run;
    int exitCode = 0;
    std::string text;
    bool textIsError = false;
    // The board of --board, already checked; empty without it.
    std::string board;
    CommandLineOptions options;
};

// Reads the program's arguments, the program's own name first.
CommandLine readCommandLine(const QStringList& arguments);

} // namespace boardfeed
