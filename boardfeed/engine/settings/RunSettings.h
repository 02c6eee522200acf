#pragma once

#include "boardfeed/core/flatfile/FlatFileReader.h"

#include <limits>

namespace boardfeed {

class SettingsReader;

// How a continuous run behaves, from the settings file Boardfeed.conf; read at every Start.
struct RunSettings {
    static constexpr int kDefaultPassIntervalMs = 20;

    // How long a pass with nothing to do waits for an event before it goes on; 0 never waits. A
    // value outside 0 to 60000 (a minute), or no whole number, is the default.
    int PassIntervalMs = kDefaultPassIntervalMs;
    // Every refresh after the first runs the statement again, so that new and closed problems
    // and the ages reach the board. Off: the rows of Start are walked again.
    bool RequeryEachRefresh = false;
    // The largest flat file and flat-file line a conversion reads; a larger one fails it and the
    // board keeps its packet file (MaxFlatFileBytes, MaxFlatFileLineBytes). A value outside their
    // ranges, or no whole number, is the default.
    FlatFileLimits ReadLimits;
    // The file is read in chunks and its bytes counted in 64 bits: any size the counter holds.
    static constexpr long long kLargestMaxFlatFileBytes = std::numeric_limits<long long>::max();
    // A line that runs across chunks is held whole in memory: at most 1 GiB.
    static constexpr long long kLargestMaxFlatFileLineBytes = 1LL << 30;

    static RunSettings read();
    // The reader keeps the values it could not use.
    static RunSettings read(SettingsReader& settings);
    // Raises PlatformError (NotARegularFile) as DatabaseSettings::save does.
    static void saveRequeryEachRefresh(bool requery);
};

} // namespace boardfeed
