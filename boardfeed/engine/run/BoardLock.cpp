/*
 * Derives the lock file's path from the packet file's, words the refusal when another process
 * holds that lock, and passes a lock taken early on to the run through one slot shared by the
 * whole process.
 */
#include "boardfeed/engine/run/BoardLock.h"

#include "platform/core/DriveMapping.h"

#include <utility>

namespace boardfeed::boardlock {

namespace {

std::optional<platform::ProcessLock>& kept()
{
    static std::optional<platform::ProcessLock> lock;
    return lock;
}

} // namespace

std::string lockFileOf(const std::string& packetPath)
{
    platform::createDriveFolderFor(packetPath);
    return platform::toNativePath(packetPath) + ".lock";
}

std::string refusalOf(const platform::ProcessLock& refused, const std::string& packetPath)
{
    const long holder = refused.holder();
    return platform::toNativePath(packetPath) + " is already fed by " +
           (holder > 0 ? "Boardfeed process " + std::to_string(holder) : std::string("another Boardfeed")) + " (" +
           platform::toNativePath(packetPath) + ".lock)";
}

void keepForTheRun(platform::ProcessLock lock) { kept() = std::move(lock); }

// The exchange leaves the slot empty; a plain move would leave it holding a moved-from lock.
std::optional<platform::ProcessLock> takeKept() { return std::exchange(kept(), std::nullopt); }

} // namespace boardfeed::boardlock
