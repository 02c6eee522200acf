#pragma once

// The entries of the benchmarks' rosters: stream paths and descriptions of a stream table's shape.
#include <cstdint>
#include <string>

namespace bench {

inline std::string rosterText(int16_t n) { return "C:/feeds/stream" + std::to_string(n) + ".txt"; }

inline std::string rosterDescription(int16_t n) { return ";Stream number " + std::to_string(n); }

} // namespace bench
