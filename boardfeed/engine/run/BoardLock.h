#pragma once

#include "platform/core/ProcessLock.h"

#include <optional>
#include <string>

namespace boardfeed {

// One board, one feeder: the lock on <packet file>.lock that a continuous run holds.
namespace boardlock {

// The native path of the lock file of the packet file (a path as the program writes it); makes
// the folder of drive C: when the packet file is on it, so that the lock file can be made.
std::string lockFileOf(const std::string& packetPath);

// Why a run of the packet file is refused, for a lock held by another program.
std::string refusalOf(const platform::ProcessLock& refused, const std::string& packetPath);

// A program started to run at once takes the lock before it writes any of its board's files
// (log and health file included), so that a program refused for a board leaves all of them to the
// one that feeds it; the run that follows goes on with the lock kept here.
void keepForTheRun(platform::ProcessLock lock);
// The lock kept for the run, once; nothing when none was kept.
std::optional<platform::ProcessLock> takeKept();

} // namespace boardlock

} // namespace boardfeed
