#pragma once

#include "boardfeed/core/FlatFileReader.h"

class QSettings;

namespace boardfeed {

// How a continuous run behaves, from the settings file Boardfeed.conf; read at every Start.
struct RunSettings {
    static constexpr int kDefaultPassIntervalMs = 20;

    // How long a pass with nothing to do waits for an event before it goes on; 0 never waits.
    int PassIntervalMs = kDefaultPassIntervalMs;
    // Every refresh after the first runs the statement again, so that new and closed problems
    // and the ages reach the board. Off: the rows of Start are walked again.
    bool RequeryEachRefresh = false;
    // The largest flat file and flat-file line a conversion reads; a larger one fails it and the
    // board keeps its packet file. A missing or unusable value (not a whole number above 0) is
    // the default.
    // (MaxFlatFileBytes, MaxFlatFileLineBytes)
    FlatFileLimits ReadLimits;

    // A missing or unusable PassIntervalMs (not a number, below 0) is the default.
    static RunSettings read();
    static RunSettings read(const QSettings& file);
    // Raises PlatformError (NotARegularFile) as DatabaseSettings::save does.
    static void saveRequeryEachRefresh(bool requery);
};

} // namespace boardfeed
