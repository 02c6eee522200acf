#pragma once

#include "PlatformError.h"

#include <cstdint>
#include <limits>

namespace platform {

// The overflow error of a value that does not fit 16 bits. Out of line, so that a check on a hot
// path costs a compare and a branch only.
[[noreturn]] void throwOverflow(long long value);

// Counters, entry numbers and checksums are 16-bit signed integers; a result outside their
// range is the overflow error of the running operation instead of a silent wrap.
inline int16_t toInt16(long long value)
{
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        throwOverflow(value);
    return static_cast<int16_t>(value);
}

// The description of that error.
inline std::string overflowText(long long value)
{
    return "Overflow: " + std::to_string(value) + " does not fit in a 16-bit number";
}

} // namespace platform
