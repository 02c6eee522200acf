#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace boardfeed {

// What a board's health file (boardfeed[-NAME].prom, in the text format of metrics scrapers) says
// of its board, read back for --status. Only the samples that the program writes are taken; any
// other line, a comment, a sample of another name and a line that is no sample at all are passed
// over, so that a file cut short or written by hand still gives what it holds.
struct HealthRecord {
    std::string board;      // the label board=
    std::string packetFile; // the label packet_file=: the native path of the packet file
    std::optional<bool> running;
    std::optional<bool> stale;
    std::optional<double> rows;
    std::optional<double> lastSuccess; // seconds since 1970, of the last good refresh
    std::optional<double> lastAttempt;
    std::optional<double> lastRefreshDuration; // seconds
    std::optional<std::string> state;          // fresh, stale or stopped: the sample whose value is 1
    std::optional<std::string> lastFailure;    // the reason of the last failure, unescaped
    std::optional<double> failures;            // refresh failures since the program started
};

HealthRecord readHealthFile(std::string_view text);

} // namespace boardfeed
