#pragma once

#include "boardfeed/engine/run/BoardHealth.h"

#include <string>

namespace boardfeed {

// The board's health in the text format that monitoring scrapes (as its textfile collectors
// read it): every metric with its HELP and TYPE lines, every sample labelled with the board's
// name and the packet file's path on this machine.
std::string healthMetrics(const BoardHealth& health, const std::string& board, const std::string& packetFile);

// A label's value as the format writes it: backslash, double quote and line feed escaped.
std::string escapedLabelValue(const std::string& value);

} // namespace boardfeed
