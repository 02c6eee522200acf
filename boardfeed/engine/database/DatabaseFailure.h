#pragma once

#include "platform/core/PlatformError.h"

#include <string>

namespace boardfeed {

// Every failure of the activity database is the database error, in the engine's own words.
[[noreturn]] inline void failDatabase(const std::string& what)
{
    throw platform::PlatformError(platform::ErrorNumber::DatabaseError, what);
}

// What a connection says of the work it did not do, or ended, because it was cancelled.
inline const std::string kCancelledWork = "The database's work was cancelled";

} // namespace boardfeed
