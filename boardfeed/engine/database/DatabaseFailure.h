#pragma once

#include "platform/core/PlatformError.h"

#include <string>

namespace boardfeed {

// Every failure of the activity database is the database error, in the engine's own words.
[[noreturn]] inline void failDatabase(const std::string& what)
{
    throw platform::PlatformError(platform::ErrorNumber::DatabaseError, what);
}

} // namespace boardfeed
