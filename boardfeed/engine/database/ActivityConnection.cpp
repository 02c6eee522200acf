#include "boardfeed/engine/database/ActivityConnection.h"

#include "boardfeed/engine/database/ActivityRows.h"
#include "boardfeed/engine/database/DatabaseFailure.h"

#include "platform/core/PlatformError.h"

namespace boardfeed {

using platform::PlatformError;

namespace {

// A driver may repeat what it was given in its messages; the password never reaches a window.
// Whatever the engine says of work that a cancel ended, it was the cancel.
PlatformError said(const PlatformError& failure, const Password& password, bool cancelled)
{
    if (cancelled)
        return PlatformError(platform::ErrorNumber::DatabaseError, kCancelledWork);
    return PlatformError(failure.number(), password.masked(failure.description()));
}

} // namespace

void ActivityConnection::connect()
{
    if (cancelled_)
        failDatabase(kCancelledWork);
    try {
        login();
    } catch (const PlatformError& failure) {
        throw said(failure, password_, cancelled_);
    }
}

std::unique_ptr<ActivityRows> ActivityConnection::openRows(const std::string& sql,
                                                           const std::vector<std::string>& columns)
{
    if (cancelled_)
        failDatabase(kCancelledWork);
    try {
        return readRows(sql, columns);
    } catch (const PlatformError& failure) {
        throw said(failure, password_, cancelled_);
    }
}

void ActivityConnection::cancel()
{
    cancelled_ = true;
    interrupt();
}

} // namespace boardfeed
