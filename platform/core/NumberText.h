#pragma once

#include <string>

namespace platform {

// A number as the files of the system write it: one blank before a value of 0 or more, a minus
// sign before a negative one, then the decimal digits (4 gives " 4", -2 gives "-2").
inline std::string numberText(long long value)
{
    return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

} // namespace platform
