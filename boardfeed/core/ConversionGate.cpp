/*
 * Decides whether a flat file must be converted again, by comparing what stat reports for it and
 * its packet file with what was remembered around the last conversion. BeforeConversion must run
 * ahead of the conversion and AfterConversion behind it, which sets the flag without which
 * NeedsConversion answers true.
 */
#include "boardfeed/core/ConversionGate.h"

#include <sys/stat.h>

#include <chrono>

namespace boardfeed {

namespace {

// Longer than a tick of the clock that stamps files: a change made after that shows in the time
// of last change. Windows gives this program whole seconds only.
#ifdef _WIN32
constexpr std::int64_t kSettleNs = 2'000'000'000;
#else
constexpr std::int64_t kSettleNs = 50'000'000;
#endif

std::int64_t nowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

FileIdentity FileIdentity::of(const std::string& nativePath)
{
    FileIdentity identity;
#ifdef _WIN32
    struct _stat64 status;
    // Any failure of stat, not just a missing file, yields the default identity.
    if (_stat64(nativePath.c_str(), &status) != 0)
        return identity;
    identity.modifiedNs = static_cast<std::int64_t>(status.st_mtime) * 1'000'000'000;
#else
    struct stat status;
    if (stat(nativePath.c_str(), &status) != 0)
        return identity;
    identity.modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
#endif
    identity.exists = true;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    return identity;
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

bool ConversionGate::NeedsConversion(const std::string& flatPath, const std::string& packetPath) const
{
    // The tests in memory come first, so an unsettled flat file or another path answers without a
    // stat call.
    return !known_ || !last_.flatSettled || flatPath != last_.flatPath || packetPath != last_.packetPath ||
           FileIdentity::of(flatPath) != last_.flat || FileIdentity::of(packetPath) != last_.packet;
}

void ConversionGate::BeforeConversion(const std::string& flatPath)
{
    last_.flatPath = flatPath;
    // Taken before the conversion, so that a write during it shows as a difference afterwards.
    last_.flat = FileIdentity::of(flatPath);
    // A file changed 10 ms ago is unsettled: another write in the same clock tick could leave size
    // and time equal, so it is converted again. A missing file counts as settled.
    last_.flatSettled = !last_.flat.exists || nowNs() - last_.flat.modifiedNs >= kSettleNs;
}

void ConversionGate::AfterConversion(const std::string& packetPath)
{
    last_.packetPath = packetPath;
    last_.packet = FileIdentity::of(packetPath);
    known_ = true;
}

} // namespace boardfeed
